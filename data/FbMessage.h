#pragma once

// A message buffer described by the server's metadata, with its values read
// and written as QVariants. Used by the statements of this folder only.

#include "data/FbClient.h"
#include "data/FieldInfo.h"

#include <QVariant>
#include <vector>

class Transaction;

class FbMessage
{
public:
    FbMessage() = default;
    explicit FbMessage(Firebird::IMessageMetadata* metadata);

    unsigned count() const { return static_cast<unsigned>(m_fields.size()); }
    const FieldInfo& info(unsigned i) const { return m_fields[i].info; }
    unsigned char* buffer() { return m_buffer.data(); }
    Firebird::IMessageMetadata* metadata() const { return m_metadata.get(); }

    // The server describes parameters without names: the statement gives
    // each the name its text uses, for what a refused value is told.
    void setName(unsigned i, const QString& name) { m_fields.at(i).info.name = name; }

    QVariant get(unsigned i) const;
    // Blobs given as bytes or text are written through the transaction first.
    void set(unsigned i, const QVariant& value, Transaction& transaction);

private:
    struct Slot
    {
        FieldInfo info;
        unsigned sqlType;
        unsigned subType;
        unsigned charSet;
        unsigned offset;
        unsigned nullOffset;
    };

    FbRef<Firebird::IMessageMetadata> m_metadata;
    std::vector<Slot> m_fields;
    std::vector<unsigned char> m_buffer;
};
