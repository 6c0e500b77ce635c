#include "mainwindow/PendingRecord.h"

#include "data/BlobId.h"
#include "data/DataSet.h"
#include "data/Field.h"

namespace {
const QString kId = QStringLiteral("TOUROKUID");
const QString kRegistrant = QStringLiteral("REGISTRANT");

// A blob changed in this record holds its bytes; one that was not holds its
// stored id, which means nothing once the connection is gone.
bool isTyped(const Field& field, const QVariant& raw)
{
    return !field.isBlob() || raw.metaType() != QMetaType::fromType<BlobId>();
}
} // namespace

PendingRecord PendingRecord::take(DataSet& dataSet)
{
    PendingRecord pending;
    const DataSet::State state = dataSet.state();
    if (state != DataSet::State::Edit && state != DataSet::State::Insert)
        return pending;
    pending.m_inserting = state == DataSet::State::Insert;
    pending.m_id = dataSet.currentValue(dataSet.fieldByName(kId)->column());
    for (const Field* field : dataSet.fields()) {
        if (field->fieldName() == kId || field->fieldName() == kRegistrant)
            continue; // a new record gets its own, a changed one keeps its own
        const QVariant raw = dataSet.currentValue(field->column());
        if (!isTyped(*field, raw))
            continue;
        if (pending.m_inserting ? !field->isNull()
                                : field->isBlob() || raw != dataSet.oldValue(field->column()))
            pending.m_values.emplace_back(field->fieldName(), raw);
    }
    return pending;
}

bool PendingRecord::restore(DataSet& dataSet) const
{
    if (isEmpty())
        return true;
    if (m_inserting) {
        dataSet.append();
    } else {
        if (!dataSet.locate(kId, m_id))
            return false;
        dataSet.edit();
    }
    for (const auto& [name, value] : m_values)
        dataSet.fieldByName(name)->setValue(value);
    return true;
}
