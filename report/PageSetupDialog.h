#pragma once

#include "report/PageSettings.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;

// Paper size, orientation and margins of a report's pages.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PageSetupDialog(const PageSettings& settings, QWidget* parent = nullptr);
    PageSettings settings() const;

private:
    QComboBox* FPaper;
    QRadioButton* FPortrait;
    QRadioButton* FLandscape;
    QDoubleSpinBox* FMargins[4];
    PageSettings FOriginal;
};
