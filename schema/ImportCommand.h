#pragma once

#include <QStringList>

// luxnote-catalogue import: the folder import from the command line, with
// the same core as Luxnote's window. Returns the exit status:
//   0  every file was imported or passed over as one the catalogue has
//   1  some files could not be imported (the report says why)
//   2  the command line is wrong
//   3  the catalogue could not be opened or written; the run ended early
namespace ImportCommand {

inline constexpr int kAllImported = 0;
inline constexpr int kSomeRefused = 1;
inline constexpr int kUsageError = 2;
inline constexpr int kFailed = 3;

// arguments: those after "import".
int run(const QStringList& arguments);

// The usage text of --help.
QString help();

} // namespace ImportCommand
