/*
 * Keeps one PendingRecord across a lost connection and deals with it after reconnecting. hold()
 * takes it from the photo dataset. giveBack() first empties the holder, then either restores the
 * typing into the dataset or shows the typed text in a warning.
 */
#include "catalogue/HeldRecord.h"

#include "data/DataSet.h"
#include "data/Database.h"
#include "prompt/Prompter.h"

#include <utility>

void HeldRecord::hold(DataSet& photos)
{
    PendingRecord pending = PendingRecord::take(photos);
    if (!pending.isEmpty())
        m_record = std::move(pending);
}

QString HeldRecord::notStored(const QString& typed)
{
    return QStringLiteral("接続が切れていたため、次の入力内容は登録できませんでした。\r\n\r\n") +
           typed;
}

void HeldRecord::giveBack(DataSet& photos, Prompter& prompter)
{
    if (m_record.isEmpty())
        return;
    // Taken out with exchange before anything else, so every outcome, including the warnings,
    // leaves the holder empty and a later giveBack() does nothing.
    const PendingRecord record = std::exchange(m_record, PendingRecord());
    // An id means nothing in another catalogue.
    if (record.catalogue() != photos.database().databaseName()) {
        prompter.warning(notStored(record.text()));
        return;
    }
    switch (record.restore(photos)) {
    // Stored needs no message.
    case PendingRecord::Outcome::Stored:
        break;
    case PendingRecord::Outcome::GivenBack:
        prompter.information(restored());
        break;
    case PendingRecord::Outcome::Gone:
        prompter.warning(gone() + QStringLiteral("\r\n\r\n") + record.text());
        break;
    }
}
