/*
 * Lets the user edit one band's height and its grow, keep-together and new-page flags on a copy of
 * the band. The constructor fills a millimetre spin box and three check boxes from the band,
 * converting its pixel height with ReportUnits. band() returns that copy with the chosen values
 * written back, and converts the height back to pixels only when the box no longer shows the
 * stored value.
 */
#include "report/BandSettingsDialog.h"

#include "report/ReportUnits.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

BandSettingsDialog::BandSettingsDialog(const ReportBand& band, QWidget* parent)
    : QDialog(parent), FBand(band)
{
    setWindowTitle(QStringLiteral("バンドの設定: %1").arg(band.name));
    auto* form = new QFormLayout(this);
    FHeight = new QDoubleSpinBox(this);
    // Heights from 0 to 1000 mm; the box shows one decimal place.
    FHeight->setRange(0, 1000);
    FHeight->setDecimals(1);
    FHeight->setValue(ReportUnits::pxToMm(band.height));
    form->addRow(QStringLiteral("高さ (mm)"), FHeight);
    FCanGrow = new QCheckBox(QStringLiteral("文字に合わせて伸びる"), this);
    FCanGrow->setChecked(band.canGrow);
    form->addRow(FCanGrow);
    FKeepTogether = new QCheckBox(QStringLiteral("段をまたがずに印刷する"), this);
    FKeepTogether->setChecked(band.keepTogether);
    FKeepTogether->setToolTip(QStringLiteral(
        "オフのとき、伸びたバンドが段に収まらなければ行の間で分けて次の段へ続けます。"));
    form->addRow(FKeepTogether);
    FStartNewPage = new QCheckBox(QStringLiteral("改ページしてから印刷する"), this);
    FStartNewPage->setChecked(band.startNewPage);
    form->addRow(FStartNewPage);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

ReportBand BandSettingsDialog::band() const
{
    // Starting from the stored copy carries every field the dialog does not show, such as name,
    // kind, data set and objects, into the result unchanged.
    ReportBand b = FBand;
    // Unchanged in the box, the height keeps its exact value.
    if (!qFuzzyCompare(FHeight->value(), ReportUnits::pxToMm(FBand.height)))
        b.height = ReportUnits::mmToPx(FHeight->value());
    b.canGrow = FCanGrow->isChecked();
    b.keepTogether = FKeepTogether->isChecked();
    b.startNewPage = FStartNewPage->isChecked();
    return b;
}
