#pragma once

#include <QDialog>

class AbstractSettingsStore;
class QLabel;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The small window the photo import shows before it stores a picture: reduce
// to a width or keep the original size. Closing it, whichever way, takes the
// width from its box into the program's DestWidth; it writes nothing to the
// settings store, and the choice holds for the one import.
class TFormGazouSize : public QDialog
{
    Q_OBJECT

public:
    TFormGazouSize(AbstractSettingsStore& settings, int& destWidth, QWidget* parent = nullptr);

    QRadioButton* RadioButtonResize = nullptr;
    QRadioButton* RadioButtonOriginalSize = nullptr;
    QSpinBox* SpinEditDestWidth = nullptr;
    QLabel* LabelOriginalWidth = nullptr;
    QLabel* LabelOriginalHeight = nullptr;
    QPushButton* BitBtnOK = nullptr;
    QPushButton* BitBtnCancel = nullptr;

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void FormClose();

    AbstractSettingsStore& m_settings;
    int& m_destWidth;
};
