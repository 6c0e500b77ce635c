#pragma once

#include <QStringList>
#include <vector>

// Connection and transaction parameters are kept as text lines ("name=value"
// or a bare name) and turned into the client's parameter blocks here.
namespace ParamBlock {

// Value of "name=value" in the lines (case-insensitive name), or empty.
QString value(const QStringList& lines, const QString& name);
// The lines with "name=value" replaced or appended.
QStringList withValue(QStringList lines, const QString& name, const QString& value);

std::vector<unsigned char> database(const QStringList& lines, const QString& password = {});
std::vector<unsigned char> transaction(const QStringList& lines);
std::vector<unsigned char> service(const QString& user, const QString& password);

} // namespace ParamBlock
