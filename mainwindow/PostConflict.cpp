/*
 * Builds and runs the box for a post refused because of another user's change. resolve reads the
 * catalogue's current copy of the record and words the question from the fields each side changed,
 * then lets the prompter pick. The pick is matched by its text; the record is then either rebased
 * for another post or reverted to the stored copy, after an optional copy to the clipboard.
 */
#include "mainwindow/PostConflict.h"

#include "data/DataSet.h"
#include "data/DatabaseError.h"
#include "data/Field.h"
#include "mainwindow/RecordCommands.h"
#include "prompt/Prompter.h"

#include <QClipboard>
#include <QGuiApplication>
#include <optional>
#include <vector>

QString PostConflict::text(const QStringList& theirFields, const QStringList& myFields)
{
    QString text = QStringLiteral("このレコードは、読み込んだ後で他のユーザーが変更しました。");
    // Each list adds a line only when it is not empty: with their fields A and B and none of the
    // user's, the text ends 項目：A、B, then a blank line and the question.
    if (!theirFields.isEmpty())
        text += QStringLiteral("\r\n他のユーザーが変更した項目：") +
                theirFields.join(QStringLiteral("、"));
    if (!myFields.isEmpty())
        text += QStringLiteral("\r\nあなたが変更した項目：") + myFields.join(QStringLiteral("、"));
    return text + QStringLiteral("\r\n\r\nどうしますか？");
}

QString PostConflict::goneText()
{
    return QStringLiteral("このレコードは、読み込んだ後で他のユーザーが削除しました。\r\n\r\n"
                          "どうしますか？");
}

PostConflict::Outcome PostConflict::resolve()
{
    DataSet& ds = m_photos;
    std::optional<std::vector<QVariant>> stored;
    try {
        stored = ds.storedRecord();
    } catch (const DatabaseError& e) {
        m_prompter.error(RecordCommands::postFailure() + QStringLiteral("\r\n") + e.message());
        return Outcome::Undecided;
    }
    QStringList choices;
    QString question;
    // A missing stored record means it was deleted, so overwrite is not offered and the choices
    // are copy and discard; *stored below is therefore reached only when it exists.
    if (stored) {
        QStringList theirs;
        for (const Field* field : ds.fieldsChangedIn(*stored))
            theirs << field->displayLabel();
        question = text(theirs, pendingChanges());
        choices << overwrite();
    } else {
        question = goneText();
    }
    choices << copy() << discard();
    const int picked = m_prompter.choose(MessageKind::Warning, title(), question, choices);
    if (picked < 0)
        return Outcome::Undecided;
    // Matched by text because the indexes shift: index 0 is overwrite when the record exists but
    // copy when it was deleted.
    const QString choice = choices[picked];
    if (choice == overwrite()) {
        ds.rebaseOn(*stored);
        return Outcome::PostAgain;
    }
    if (choice == copy())
        QGuiApplication::clipboard()->setText(pendingText());
    // Both copy and discard end here; stored is empty when the record was deleted.
    ds.revertToStored(stored);
    return Outcome::ShowingStored;
}

QStringList PostConflict::pendingChanges() const
{
    QStringList names;
    for (const Field* field : m_photos.fields()) {
        // A blob's old value is its id: compare what it holds.
        const QVariant old = field->oldValue();
        const bool changed = field->isBlob() ? field->asBytes() != m_photos.blobContents(old)
                                             : field->value() != old;
        if (changed)
            names << field->displayLabel();
    }
    return names;
}

QString PostConflict::pendingText() const
{
    // Every field the user can type into, as "label：text", one a line.
    QStringList lines;
    for (const Field* field : m_photos.fields()) {
        // Blob and empty fields are left out, and the lines are joined with a bare newline.
        if (field->dataType() == FieldInfo::Type::Blob || field->isNull())
            continue;
        lines << field->displayLabel() + QStringLiteral("：") + field->asString();
    }
    return lines.join(u'\n');
}
