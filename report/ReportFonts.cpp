#include "report/ReportFonts.h"

#include <QFontDatabase>
#include <QHash>

QString ReportFonts::japaneseFamily()
{
    return QStringLiteral("Noto Sans CJK JP");
}

QString ReportFonts::latinFamily()
{
    return QStringLiteral("DejaVu Sans Condensed");
}

double ReportFonts::widthScale(const ReportFont& font)
{
    // "Meiryo UI" has proportional kana and narrow letters; set in the
    // installed families at their own width, its captions would not fit
    // the boxes made for it ("ファイル名:" at 12 pixels in 15 mm). Where it is
    // installed it is used as it is.
    static const bool meiryoUi = QFontDatabase::hasFamily(QStringLiteral("Meiryo UI"));
    if (!meiryoUi && font.family.compare(QStringLiteral("Meiryo UI"), Qt::CaseInsensitive) == 0)
        return NarrowUiScale;
    return 1.0;
}

QFont ReportFonts::font(const ReportFont& font, int pixelSize)
{
    static QHash<QString, bool> installed;
    auto isInstalled = [](const QString& family) {
        auto it = installed.constFind(family);
        if (it != installed.constEnd())
            return *it;
        const bool has = QFontDatabase::hasFamily(family);
        installed.insert(family, has);
        return has;
    };
    QStringList families;
    if (!font.family.isEmpty() && font.family != japaneseFamily() && isInstalled(font.family))
        families << font.family;
    else if (isInstalled(latinFamily()))
        families << latinFamily();
    families << japaneseFamily();

    QFont f;
    f.setFamilies(families);
    f.setPixelSize(std::max(1, pixelSize));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setUnderline(font.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(false);
    f.setStyleStrategy(QFont::PreferOutline);
    return f;
}

QFont ReportFonts::uiFont(const QFont& base)
{
    QFont f = base;
    QStringList families = base.families();
    if (families.isEmpty())
        families << base.family();
    families.removeAll(japaneseFamily());
    families << japaneseFamily();
    f.setFamilies(families);
    return f;
}
