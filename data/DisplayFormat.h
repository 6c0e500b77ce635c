#pragma once

#include <QDateTime>
#include <QLocale>
#include <QString>

// Date and time display formats in the Delphi notation the catalogue's field
// definitions use: "yyyy年m月d日(ddd) hh:mm:ss", "yyyy/m/d(ddd) ".
//   y yy yyyy  year;  m mm  month (minute right after an hour token);
//   mmm mmmm   month names;  d dd  day;  ddd dddd  short and long day names;
//   h hh  hour (24 h);  n nn  minute;  s ss  second;  z zzz  millisecond;
//   '...' "..." literal text;  any other character stands for itself.
// Names come from the given locale.
namespace DisplayFormat {

QString formatDateTime(const QString& format, const QDateTime& value,
                       const QLocale& locale = QLocale());

} // namespace DisplayFormat
