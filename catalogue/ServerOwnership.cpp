/*
 * Builds the statements that make the server itself enforce photo ownership, and maps the server's
 * refusals back to the program's own warnings. createStatements() yields each exception followed
 * by its public usage grant, and then the insert, update and delete triggers. The exceptions
 * therefore exist before any trigger body names them. refusalOf() looks for those same exception
 * names in an error's message, and warningFor() turns the result into text for the user.
 */
#include "catalogue/ServerOwnership.h"

#include "catalogue/PhotoDiaryRules.h"
#include "data/DatabaseError.h"

namespace ServerOwnership {

namespace {

// isc_except: a user-defined exception raised by a trigger or procedure.
constexpr long kUserException = 335544517L;

// With these fixed trigger names, "create or alter" lets the upgrade step run again and replace
// the bodies instead of adding second triggers.
const QString kPhotoBeforeInsert = QStringLiteral("PHOTODIARY_OWNER_BI");
const QString kPhotoBeforeUpdate = QStringLiteral("PHOTODIARY_OWNER_BU");
const QString kPhotoBeforeDelete = QStringLiteral("PHOTODIARY_OWNER_BD");

// This is put in for %2 in each trigger body, so all three triggers share one definition of an
// administrator.
QString admin()
{
    return QString::fromLatin1(kAdminCondition);
}

QString exceptionName(const char* name)
{
    return QString::fromLatin1(name);
}

} // namespace

QStringList createStatements()
{
    QStringList list;
    // The messages are for plain SQL tools; the program shows its own texts.
    const std::pair<const char*, const char*> exceptions[] = {
        {kEditRefused, "Only the registrant or SYSDBA may change this photo record"},
        {kDeleteRefused, "Only the registrant or SYSDBA may delete this photo record"},
        {kRestoreRefused, "Only the registrant or SYSDBA may restore this photo record"}};
    for (const auto& [name, message] : exceptions) {
        list << QStringLiteral("create or alter exception %1 '%2'")
                    .arg(QLatin1String(name), QLatin1String(message));
        // Raising an exception takes the right to use it; every member's
        // statement may run into one, through a trigger or a procedure.
        list << QStringLiteral("grant usage on exception %1 to public").arg(QLatin1String(name));
    }
    // An insert without a registrant is the inserting user's record.
    list << QStringLiteral("create or alter trigger %1 for PHOTODIARY active before insert "
                           "position 0 as begin "
                           "if (new.REGISTRANT is null) then new.REGISTRANT = CURRENT_USER; "
                           "if (new.REGISTRANT <> CURRENT_USER and not %2) then exception %3; "
                           "end")
                .arg(kPhotoBeforeInsert, admin(), exceptionName(kEditRefused));
    // "is distinct from" treats a null registrant on either side as someone else's. So only an
    // administrator may change a row whose registrant is null, or set the registrant to null.
    list << QStringLiteral("create or alter trigger %1 for PHOTODIARY active before update "
                           "position 0 as begin "
                           "if (not %2 and (old.REGISTRANT is distinct from CURRENT_USER or "
                           "new.REGISTRANT is distinct from CURRENT_USER)) then exception %3; "
                           "end")
                .arg(kPhotoBeforeUpdate, admin(), exceptionName(kEditRefused));
    list << QStringLiteral("create or alter trigger %1 for PHOTODIARY active before delete "
                           "position 0 as begin "
                           "if (not %2 and old.REGISTRANT is distinct from CURRENT_USER) "
                           "then exception %3; end")
                .arg(kPhotoBeforeDelete, admin(), exceptionName(kDeleteRefused));
    return list;
}

// Each trimmed line is compared whole, so "-PHOTODIARY_EDIT_REFUSED" or the bare name matches, but
// a longer name that contains it does not. Edit is tested first, then Delete, then Restore, so a
// message naming two of them gives the earlier one.
Refusal refusalOf(const DatabaseError& error)
{
    if (!error.hasCode(kUserException))
        return Refusal::None;
    // The status vector names the exception on a line of its own.
    const QStringList lines = error.message().split(u'\n');
    const auto names = [&lines](const char* name) {
        const QString wanted = QStringLiteral("-") + QLatin1String(name);
        for (const QString& line : lines)
            if (line.trimmed() == wanted || line.trimmed() == QLatin1String(name))
                return true;
        return false;
    };
    if (names(kEditRefused))
        return Refusal::Edit;
    if (names(kDeleteRefused))
        return Refusal::Delete;
    if (names(kRestoreRefused))
        return Refusal::Restore;
    return Refusal::None;
}

QString warningFor(Refusal refusal)
{
    switch (refusal) {
    case Refusal::None:
        return {};
    case Refusal::Edit:
        return PhotoDiaryRules::editRefusal();
    case Refusal::Delete:
        return PhotoDiaryRules::deleteRefusal();
    case Refusal::Restore:
        return QStringLiteral("登録者とSYSDBA以外は元に戻せません。");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

} // namespace ServerOwnership
