#pragma once

#include <QString>
#include <QStringList>

class DataSet;
class Prompter;

// The box that a post refused by another user's change brings up: it names
// the fields each side changed (or says the record was deleted) and offers
// to overwrite the other user's change, or to show it, with or without a
// copy of the user's own typing on the clipboard.
class PostConflict
{
public:
    PostConflict(DataSet& photos, Prompter& prompter) : m_photos(photos), m_prompter(prompter) {}

    enum class Outcome
    {
        // The box was closed, or what the catalogue holds could not be read
        // (that is told): the record stays as typed, in its edit state.
        Undecided,
        // Rebased on the stored record: posting it again overwrites theirs.
        PostAgain,
        // The record shows what the catalogue holds now.
        ShowingStored,
    };
    // Asks, and does what was picked but the post again itself.
    Outcome resolve();

    static QString title() { return QStringLiteral("他のユーザーとの競合"); }
    static QString text(const QStringList& theirFields, const QStringList& myFields);
    static QString goneText();
    static QString overwrite() { return QStringLiteral("自分の変更で上書きする"); }
    static QString copy() { return QStringLiteral("自分の変更をコピーして相手の変更を表示する"); }
    static QString discard() { return QStringLiteral("自分の変更を破棄して相手の変更を表示する"); }

private:
    // The labels of the fields the user changed, and the record as text.
    QStringList pendingChanges() const;
    QString pendingText() const;

    DataSet& m_photos;
    Prompter& m_prompter;
};
