#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The lines of a settings file that the INI reader of QSettings cannot take:
// a line that is neither a section, a "name=value" pair, a ";" comment nor
// blank; a section without its "]"; a line whose quotes are left open or
// that ends in a lone backslash. QSettings marks the whole file with a format
// error for the first kinds (so every later save is refused) and silently
// joins the following lines into the value for the last two. Removing those
// lines leaves a file it reads in full.
class SettingsFileRepair
{
public:
    struct Line
    {
        int number = 0; // from 1
        QString text;
    };

    struct Result
    {
        QByteArray kept;     // the file without the ignored lines
        QList<Line> ignored; // in file order
    };

    static Result repair(const QByteArray& bytes);

    // The warning that names the ignored lines of the file.
    static QString warning(const QString& fileName, const QList<Line>& ignored);
};
