#pragma once

#include <QString>

// Names of tables, columns and users as they go into SQL text: a delimited
// identifier, so any name the server holds is read as that name and never as
// SQL. User text never goes into SQL text at all; it is bound as a parameter.
namespace SqlIdentifier {

// The name in double quotes, an embedded double quote doubled. The server
// compares a delimited identifier exactly, case included.
QString quoted(const QString& name);

} // namespace SqlIdentifier
