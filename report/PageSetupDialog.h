/*
 * Dialog that shows a PageSetup in editors and builds an edited copy from them on request, keeping
 * the given settings so the current paper size carries through.
 */
#pragma once

#include "report/PageSetup.h"

#include <QDialog>

class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

// Paper size, orientation, margins and columns of a report's pages.
class PageSetupDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PageSetupDialog(const PageSetup& settings, QWidget* parent = nullptr);
    PageSetup setup() const;

private:
    QComboBox* FPaper;
    QRadioButton* FPortrait;
    QRadioButton* FLandscape;
    QDoubleSpinBox* FMargins[4];
    QSpinBox* FColumns;
    QDoubleSpinBox* FColumnWidth;
    PageSetup FOriginal;
};
