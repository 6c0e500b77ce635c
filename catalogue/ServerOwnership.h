#pragma once

#include <QString>
#include <QStringList>

class DatabaseError;

// The ownership rules held by the server itself, from catalogue version 10:
// triggers refuse a change or delete of a photo record registered by another
// user, and an insert or change that writes another user's name as
// registrant, unless the user is SYSDBA or holds the RDB$ADMIN role. The
// theme and photographer lists stay open to every member's typed changes, as
// the settings window allows them; only its buttons are SYSDBA's. Whoever writes (this program, an
// older copy, plain SQL) meets the same rules; the program's own checks come first and tell the
// user before any typing is wasted.
namespace ServerOwnership {

// The server's condition for "may change anything", in trigger and procedure bodies.
inline constexpr const char* kAdminCondition =
    "(CURRENT_USER = 'SYSDBA' or CURRENT_ROLE = 'RDB$ADMIN')";

// The exceptions the triggers and the bin's procedures raise.
inline constexpr const char* kEditRefused = "PHOTODIARY_EDIT_REFUSED";
inline constexpr const char* kDeleteRefused = "PHOTODIARY_DELETE_REFUSED";
inline constexpr const char* kRestoreRefused = "PHOTODIARY_RESTORE_REFUSED";

// The upgrade step's statements: the exceptions, the triggers and their grants.
QStringList createStatements();

enum class Refusal
{
    None,
    Edit,
    Delete,
    Restore
};

// Which of the server's refusals the error is; None for any other error.
Refusal refusalOf(const DatabaseError& error);

// The warning the user sees for a refusal: the program's own texts for the
// same rules. Empty for None.
QString warningFor(Refusal refusal);

} // namespace ServerOwnership
