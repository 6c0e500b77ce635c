#pragma once

#include "report/ReportFont.h"

#include <QFont>
#include <QString>

// Turns a template font into the QFont that is drawn. Japanese text always
// comes from the named Japanese family, never from whatever the system picks.
// A family that is not installed is replaced by the named Latin family for
// Latin text: the Japanese family shapes digits in Latin runs with glyphs the
// PDF writer cannot map back to text, so they would not be extractable.
class ReportFonts
{
public:
    static QString japaneseFamily();
    static QString latinFamily();
    static QFont font(const ReportFont& font, int pixelSize);
    // How much narrower than font() the text is set: below 1 for a narrow
    // Japanese face that is not installed, whose place the families of
    // font() take, drawn narrower by this factor. Layout and drawing both apply it.
    static double widthScale(const ReportFont& font);
    static constexpr double NarrowUiScale = 0.8;
    // A window's font with the Japanese family named after its own.
    static QFont uiFont(const QFont& base);
};
