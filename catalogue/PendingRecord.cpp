#include "catalogue/PendingRecord.h"

#include "data/BlobId.h"
#include "data/DataSet.h"
#include "data/Database.h"
#include "data/Field.h"

#include <QStringList>

namespace {
const QString kId = QStringLiteral("TOUROKUID");
const QString kRegistrant = QStringLiteral("REGISTRANT");

// A blob changed in this record holds its bytes; one that was not holds its
// stored id, which means nothing once the connection is gone.
bool isTyped(const Field& field, const QVariant& raw)
{
    return !field.isBlob() || raw.metaType() != QMetaType::fromType<BlobId>();
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    return a.isNull() ? b.isNull() : (!b.isNull() && a == b);
}
} // namespace

PendingRecord PendingRecord::take(DataSet& dataSet)
{
    PendingRecord pending;
    if (!dataSet.hasPendingRecord())
        return pending;
    pending.m_inserting = dataSet.state() == DataSet::State::Insert;
    pending.m_catalogue = dataSet.database().databaseName();
    pending.m_id = dataSet.currentValue(dataSet.fieldByName(kId)->column());
    QStringList lines;
    for (const Field* field : dataSet.fields()) {
        const QVariant raw = dataSet.currentValue(field->column());
        if (!field->isBlob() && !raw.isNull())
            lines << field->displayLabel() + QStringLiteral("：") + field->asString();
        if (field->fieldName() == kId || field->fieldName() == kRegistrant)
            continue; // a new record gets its own, a changed one keeps its own
        if (!isTyped(*field, raw))
            continue;
        if (pending.m_inserting ? !field->isNull()
                                : field->isBlob() || raw != dataSet.oldValue(field->column()))
            pending.m_values.emplace_back(field->fieldName(), raw);
    }
    pending.m_text = lines.join(u'\n');
    return pending;
}

bool PendingRecord::holdsTheValues(DataSet& dataSet) const
{
    for (const auto& [name, value] : m_values) {
        const Field* field = dataSet.fieldByName(name);
        const QVariant stored = dataSet.currentValue(field->column());
        const bool same = field->isBlob()
                              ? dataSet.blobContents(stored) == dataSet.blobContents(value)
                              : sameValue(stored, value);
        if (!same)
            return false;
    }
    return true;
}

PendingRecord::Outcome PendingRecord::restore(DataSet& dataSet) const
{
    if (isEmpty())
        return Outcome::Stored;
    // A new record has its id from the generator before it is first posted:
    // finding it means an insert reached the catalogue.
    if (m_id.isValid() && !m_id.isNull() && dataSet.locate(kId, m_id)) {
        if (holdsTheValues(dataSet))
            return Outcome::Stored;
        dataSet.edit();
    } else if (m_inserting) {
        dataSet.append();
    } else {
        return Outcome::Gone;
    }
    for (const auto& [name, value] : m_values)
        dataSet.fieldByName(name)->setValue(value);
    return Outcome::GivenBack;
}
