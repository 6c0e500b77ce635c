/*
 * Builds the page setup form: a paper list of fixed sizes plus the current size, orientation radio
 * buttons, four margin boxes, and column count and width. The widgets are filled once from the
 * given PageSetup in the constructor; setup reads them back onto a copy of that PageSetup, so
 * choosing the current-size entry keeps the original width and height.
 */
#include "report/PageSetupDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSpinBox>

namespace {
// A preset paper in portrait millimetres; orientation is chosen separately.
struct Paper
{
    const char* name;
    double width;
    double height;
};
constexpr Paper Papers[] = {{"A4", 210, 297}, {"A3", 297, 420}, {"A5", 148, 210},
                            {"B4", 257, 364}, {"B5", 182, 257}, {"Letter", 215.9, 279.4}};
} // namespace

PageSetupDialog::PageSetupDialog(const PageSetup& settings, QWidget* parent)
    : QDialog(parent), FOriginal(settings)
{
    setWindowTitle(QStringLiteral("ページ設定"));
    auto* form = new QFormLayout(this);
    FPaper = new QComboBox(this);
    for (const Paper& p : Papers)
        FPaper->addItem(QStringLiteral("%1 (%2 × %3 mm)")
                            .arg(QLatin1String(p.name))
                            .arg(p.width)
                            .arg(p.height));
    // The last entry stands for the size the settings already have, so sizes not in the list are
    // kept.
    FPaper->addItem(QStringLiteral("現在の用紙 (%1 × %2 mm)")
                        .arg(settings.paperWidth)
                        .arg(settings.paperHeight));
    // The current-size entry is selected first and replaced by a preset whose width and height
    // both match, e.g. 210 × 297 selects A4.
    FPaper->setCurrentIndex(FPaper->count() - 1);
    for (int i = 0; i < static_cast<int>(std::size(Papers)); ++i)
        if (qFuzzyCompare(Papers[i].width, settings.paperWidth) &&
            qFuzzyCompare(Papers[i].height, settings.paperHeight))
            FPaper->setCurrentIndex(i);
    form->addRow(QStringLiteral("用紙"), FPaper);

    auto* orientation = new QHBoxLayout;
    FPortrait = new QRadioButton(QStringLiteral("縦"), this);
    FLandscape = new QRadioButton(QStringLiteral("横"), this);
    (settings.orientation == PageOrientation::Portrait ? FPortrait : FLandscape)->setChecked(true);
    orientation->addWidget(FPortrait);
    orientation->addWidget(FLandscape);
    form->addRow(QStringLiteral("向き"), orientation);

    const double values[4] = {settings.marginLeft, settings.marginTop, settings.marginRight,
                              settings.marginBottom};
    const QString labels[4] = {QStringLiteral("左余白 (mm)"), QStringLiteral("上余白 (mm)"),
                               QStringLiteral("右余白 (mm)"), QStringLiteral("下余白 (mm)")};
    for (int i = 0; i < 4; ++i) {
        FMargins[i] = new QDoubleSpinBox(this);
        // setValue clamps to the range, so a stored margin of 120 mm comes back from setup as 100.
        FMargins[i]->setRange(0, 100);
        FMargins[i]->setDecimals(1);
        FMargins[i]->setValue(values[i]);
        form->addRow(labels[i], FMargins[i]);
    }
    FColumns = new QSpinBox(this);
    FColumns->setObjectName(QStringLiteral("columns"));
    FColumns->setRange(1, 20);
    FColumns->setValue(settings.columns);
    form->addRow(QStringLiteral("段数"), FColumns);
    FColumnWidth = new QDoubleSpinBox(this);
    FColumnWidth->setObjectName(QStringLiteral("columnWidth"));
    FColumnWidth->setRange(0, 1000);
    FColumnWidth->setDecimals(1);
    // At 0 the box shows a word instead of a number; 0 means the printable width shared evenly
    // among the columns.
    FColumnWidth->setSpecialValueText(QStringLiteral("均等"));
    FColumnWidth->setValue(settings.columnWidth);
    form->addRow(QStringLiteral("段の幅 (mm)"), FColumnWidth);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

PageSetup PageSetupDialog::setup() const
{
    PageSetup s = FOriginal;
    const int paper = FPaper->currentIndex();
    // Indices past the presets mean the current-size entry, which keeps the width and height
    // copied from FOriginal.
    if (paper < static_cast<int>(std::size(Papers))) {
        s.paperWidth = Papers[paper].width;
        s.paperHeight = Papers[paper].height;
    }
    // Orientation, margins, columns and column width always come from the widgets, already clamped
    // to their ranges.
    s.orientation = FPortrait->isChecked() ? PageOrientation::Portrait : PageOrientation::Landscape;
    s.marginLeft = FMargins[0]->value();
    s.marginTop = FMargins[1]->value();
    s.marginRight = FMargins[2]->value();
    s.marginBottom = FMargins[3]->value();
    s.columns = FColumns->value();
    s.columnWidth = FColumnWidth->value();
    return s;
}
