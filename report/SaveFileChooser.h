#pragma once

#include "prompt/PromptTypes.h"

#include <QString>
#include <vector>

class Prompter;

// Asks for the name of a file to write. A name given without an extension
// gets the default one, and a file of the completed name that exists is
// only overwritten after the user says so; the prompter's own dialog adds
// the extension before its overwrite question, this covers a name that comes
// back without one.
class SaveFileChooser
{
public:
    // The full path, or empty when the user cancelled (also at the overwrite question).
    static QString choose(Prompter& prompter, const QString& title, const QString& fileName,
                          const std::vector<FileFilter>& filters, const QString& extension);

    static QString overwriteQuestion(const QString& path);
};
