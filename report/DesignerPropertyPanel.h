#pragma once

#include "report/ObjectRef.h"
#include "report/ReportObject.h"

#include <QWidget>
#include <functional>

class DesignerDocument;
class DesignerScene;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class MemoTextEdit;
class QSpinBox;

// Properties of the selected objects; an edit applies to all of them as one
// undo step. The fields show the first selected object.
class DesignerPropertyPanel : public QWidget
{
    Q_OBJECT
public:
    DesignerPropertyPanel(DesignerDocument& document, DesignerScene& scene,
                          QWidget* parent = nullptr);

    void refresh();

private:
    void connectUi();
    void edit(const QString& text, const std::function<void(ReportObject&)>& change);

    DesignerDocument& FDocument;
    DesignerScene& FScene;
    QLabel* FName;
    MemoTextEdit* FText;
    QLineEdit* FFontFamily;
    QSpinBox* FFontSize;
    QCheckBox* FBold;
    QComboBox* FHAlign;
    QComboBox* FVAlign;
    QCheckBox* FWordWrap;
    QCheckBox* FFrame;
    QComboBox* FFill;
    QComboBox* FFit;
    QDoubleSpinBox* FLeft;
    QDoubleSpinBox* FTop;
    QDoubleSpinBox* FWidth;
    QDoubleSpinBox* FHeight;
};
