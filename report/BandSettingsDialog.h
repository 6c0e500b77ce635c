#pragma once

#include "report/ReportBand.h"

#include <QDialog>

class QCheckBox;
class QDoubleSpinBox;

// A band's height and how it prints: grows with its text, is kept whole in
// one column, starts a new page.
class BandSettingsDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BandSettingsDialog(const ReportBand& band, QWidget* parent = nullptr);
    // The band given, with the settings chosen.
    ReportBand band() const;

private:
    ReportBand FBand;
    QDoubleSpinBox* FHeight;
    QCheckBox* FCanGrow;
    QCheckBox* FKeepTogether;
    QCheckBox* FStartNewPage;
};
