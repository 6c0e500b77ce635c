#pragma once

#include "report/ObjectRef.h"
#include "report/ReportObject.h"

#include <QWidget>
#include <functional>

class DesignerColourBox;
class DesignerDocument;
class DesignerScene;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class MemoTextEdit;
class QSpinBox;

// Properties of the selected objects; an edit applies to all of them as one
// undo step. The fields show the first selected object, and those that do
// not apply to its kind are disabled.
class DesignerPropertyPanel : public QWidget
{
    Q_OBJECT
public:
    DesignerPropertyPanel(DesignerDocument& document, DesignerScene& scene,
                          QWidget* parent = nullptr);

    void refresh();

private:
    QWidget* buildFields();
    void connectUi();
    void edit(const QString& text, const std::function<void(ReportObject&)>& change);
    void editFontFamily();
    // Which fields the first selected object's kind uses; none without a selection.
    void enableFor(const ReportObject* first);

    DesignerDocument& FDocument;
    DesignerScene& FScene;
    QLabel* FName = nullptr;
    MemoTextEdit* FText = nullptr;
    QLabel* FHint = nullptr;
    QWidget* FDetails = nullptr;
    QGroupBox* FFontGroup = nullptr;
    QComboBox* FFontFamily = nullptr;
    QSpinBox* FFontSize = nullptr;
    DesignerColourBox* FFontColour = nullptr;
    QCheckBox* FBold = nullptr;
    QCheckBox* FItalic = nullptr;
    QCheckBox* FUnderline = nullptr;
    QComboBox* FHAlign = nullptr;
    QComboBox* FVAlign = nullptr;
    QCheckBox* FWordWrap = nullptr;
    QGroupBox* FFrameGroup = nullptr;
    QWidget* FFrameSides = nullptr;
    QCheckBox* FFrameLeft = nullptr;
    QCheckBox* FFrameTop = nullptr;
    QCheckBox* FFrameRight = nullptr;
    QCheckBox* FFrameBottom = nullptr;
    QDoubleSpinBox* FFrameWidth = nullptr;
    DesignerColourBox* FFrameColour = nullptr;
    DesignerColourBox* FFill = nullptr;
    QComboBox* FFit = nullptr;
    QGroupBox* FGeometryGroup = nullptr;
    QDoubleSpinBox* FLeft = nullptr;
    QDoubleSpinBox* FTop = nullptr;
    QDoubleSpinBox* FWidth = nullptr;
    QDoubleSpinBox* FHeight = nullptr;
};
