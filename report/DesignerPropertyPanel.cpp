/*
 * Builds the property form for the selected objects and turns each field edit into one
 * DesignerDocument::editObjects call over all selected refs. refresh reads the first selected
 * object from the document, enables the fields its kind uses, and fills those fields with their
 * signals blocked, so filling them causes no edit. The text, font-size and geometry boxes remember
 * the value they were filled with and edit only when it differs once editing finishes. Checkboxes
 * and combos react to clicked or activated, which Qt emits only for user actions. refresh runs on
 * selection changes and, queued, after each document change.
 */
#include "report/DesignerPropertyPanel.h"

#include "report/DesignerColourBox.h"
#include "report/DesignerDocument.h"
#include "report/DesignerScene.h"
#include "report/MemoTextEdit.h"
#include "report/ReportUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

using ReportUnits::mmToPx;
using ReportUnits::pxToMm;

namespace {
// A box shows the first selected object's value. Leaving it unchanged is no
// edit, so passing through it never gives that value to every object selected.
constexpr char Shown[] = "shownValue";

void markShown(QWidget* box, const QVariant& value)
{
    // The value is stored as a dynamic property on the widget itself, so no extra member is needed
    // per box.
    box->setProperty(Shown, value);
}

bool changedSinceShown(const QWidget* box, const QVariant& value)
{
    // A box that was never marked holds an invalid QVariant, which differs from any real value, so
    // its first finish always counts as a change.
    return box->property(Shown) != value;
}

using Named = DesignerColourBox::NamedColour;

// Name and colour pairs offered by the font and frame colour boxes.
const QList<Named> InkColours{{QStringLiteral("黒"), QColor(0, 0, 0)},
                              {QStringLiteral("灰色"), QColor(128, 128, 128)},
                              {QStringLiteral("銀色"), QColor(192, 192, 192)},
                              {QStringLiteral("赤"), QColor(255, 0, 0)},
                              {QStringLiteral("青"), QColor(0, 0, 255)},
                              {QStringLiteral("緑"), QColor(0, 128, 0)},
                              {QStringLiteral("紺"), QColor(0, 0, 128)},
                              {QStringLiteral("茶色"), QColor(128, 0, 0)},
                              {QStringLiteral("白"), QColor(255, 255, 255)}};

// The first entry has an invalid QColor, which DesignerObjectItem::paint treats as no fill.
const QList<Named> FillColours{{QStringLiteral("なし"), QColor()},
                               {QStringLiteral("白"), QColor(255, 255, 255)},
                               {QStringLiteral("灰色"), QColor(230, 230, 230)},
                               {QStringLiteral("黄色"), QColor(255, 255, 200)},
                               {QStringLiteral("水色"), QColor(210, 235, 255)}};

QDoubleSpinBox* mmBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    // The range allows negative positions. Negative widths and heights are clamped to zero when
    // the edit is applied.
    box->setRange(-1000, 1000);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

QComboBox* choiceBox(const QStringList& items, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    // Sized for a few characters rather than the longest item, so the form stays narrow.
    box->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    box->setMinimumContentsLength(3);
    box->addItems(items);
    return box;
}

// Fields side by side in one row of a form.
QWidget* row(QWidget* parent, const QList<QWidget*>& widgets)
{
    auto* holder = new QWidget(parent);
    auto* layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets)
        layout->addWidget(w);
    // The trailing stretch keeps the fields at their natural size, packed to the left.
    layout->addStretch();
    return holder;
}

QFormLayout* compactForm(QWidget* owner)
{
    auto* form = new QFormLayout(owner);
    form->setContentsMargins(6, 4, 6, 6);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return form;
}
} // namespace

DesignerPropertyPanel::DesignerPropertyPanel(DesignerDocument& document, DesignerScene& scene,
                                             QWidget* parent)
    : QWidget(parent), FDocument(document), FScene(scene)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The fields must exist before connectUi runs, because it connects to the pointers that
    // buildFields sets.
    scroll->setWidget(buildFields());
    layout->addWidget(scroll);
    connectUi();
    connect(&FScene, &DesignerScene::selectionRefsChanged, this, &DesignerPropertyPanel::refresh);
    // After an edit, an undo or a move with the mouse, once the scene has
    // followed the document.
    connect(&FDocument, &DesignerDocument::changed, this, &DesignerPropertyPanel::refresh,
            Qt::QueuedConnection);
    // The first fill shows the no-selection state before any signal arrives.
    refresh();
}

QWidget* DesignerPropertyPanel::buildFields()
{
    auto* fields = new QWidget(this);
    auto* column = new QVBoxLayout(fields);
    column->setContentsMargins(4, 4, 4, 4);

    auto* top = new QFormLayout;
    top->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    FName = new QLabel(fields);
    FText = new MemoTextEdit(fields);
    top->addRow(QStringLiteral("名前"), FName);
    column->addLayout(top);
    FHint = new QLabel(
        QStringLiteral(
            "テキストや画像をクリックして選ぶと、ここで書体や枠線、位置を変えられます。"),
        fields);
    FHint->setWordWrap(true);
    column->addWidget(FHint);
    // Shown only while something is selected: an empty selection has no values.
    FDetails = new QWidget(fields);
    auto* details = new QVBoxLayout(FDetails);
    details->setContentsMargins(0, 0, 0, 0);
    column->addWidget(FDetails);
    auto* textForm = new QFormLayout;
    textForm->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    textForm->addRow(QStringLiteral("テキスト"), FText);
    details->addLayout(textForm);

    FFontGroup = new QGroupBox(QStringLiteral("フォント"), fields);
    auto* font = compactForm(FFontGroup);
    FFontFamily = new QComboBox(FFontGroup);
    FFontFamily->setObjectName(QStringLiteral("fontFamily"));
    // The combo is editable so a family that is not installed can still be typed or shown.
    // NoInsert keeps typed names out of the list.
    FFontFamily->setEditable(true);
    FFontFamily->setInsertPolicy(QComboBox::NoInsert);
    FFontFamily->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FFontFamily->setMinimumContentsLength(8);
    FFontFamily->addItems(QFontDatabase::families());
    FFontSize = new QSpinBox(FFontGroup);
    FFontSize->setRange(1, 300);
    FFontSize->setSuffix(QStringLiteral(" px"));
    FFontColour = new DesignerColourBox(InkColours, FFontGroup);
    FFontColour->setObjectName(QStringLiteral("fontColour"));
    FBold = new QCheckBox(QStringLiteral("太字"), FFontGroup);
    FItalic = new QCheckBox(QStringLiteral("斜体"), FFontGroup);
    FUnderline = new QCheckBox(QStringLiteral("下線"), FFontGroup);
    // The item index is cast straight to HAlign and VAlign when editing, and set from them in
    // refresh, so the item order must match the enum order.
    FHAlign =
        choiceBox({QStringLiteral("左"), QStringLiteral("中央"), QStringLiteral("右")}, FFontGroup);
    FVAlign =
        choiceBox({QStringLiteral("上"), QStringLiteral("中央"), QStringLiteral("下")}, FFontGroup);
    FWordWrap = new QCheckBox(QStringLiteral("折り返す"), FFontGroup);
    font->addRow(QStringLiteral("書体"), FFontFamily);
    font->addRow(
        QStringLiteral("大きさ"),
        row(FFontGroup, {FFontSize, new QLabel(QStringLiteral("色"), FFontGroup), FFontColour}));
    font->addRow(row(FFontGroup, {FBold, FItalic, FUnderline}));
    font->addRow(QStringLiteral("配置"), row(FFontGroup, {FHAlign, FVAlign}));
    font->addRow(FWordWrap);
    details->addWidget(FFontGroup);

    FFrameGroup = new QGroupBox(QStringLiteral("枠線"), fields);
    auto* frame = compactForm(FFrameGroup);
    FFrameLeft = new QCheckBox(QStringLiteral("左"), FFrameGroup);
    FFrameTop = new QCheckBox(QStringLiteral("上"), FFrameGroup);
    FFrameRight = new QCheckBox(QStringLiteral("右"), FFrameGroup);
    FFrameBottom = new QCheckBox(QStringLiteral("下"), FFrameGroup);
    FFrameWidth = new QDoubleSpinBox(FFrameGroup);
    FFrameWidth->setObjectName(QStringLiteral("frameWidth"));
    FFrameWidth->setRange(0.5, 20);
    FFrameWidth->setDecimals(2);
    FFrameWidth->setSingleStep(0.5);
    FFrameWidth->setSuffix(QStringLiteral(" px"));
    // Typing is taken when it is finished; every arrow step is an edit of its own.
    FFrameWidth->setKeyboardTracking(false);
    FFrameColour = new DesignerColourBox(InkColours, FFrameGroup);
    FFrameColour->setObjectName(QStringLiteral("frameColour"));
    FFrameSides = row(FFrameGroup, {FFrameLeft, FFrameTop, FFrameRight, FFrameBottom});
    frame->addRow(FFrameSides);
    frame->addRow(QStringLiteral("幅"),
                  row(FFrameGroup,
                      {FFrameWidth, new QLabel(QStringLiteral("色"), FFrameGroup), FFrameColour}));
    details->addWidget(FFrameGroup);

    auto* look = new QFormLayout;
    look->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    FFill = new DesignerColourBox(FillColours, fields);
    FFill->setObjectName(QStringLiteral("fill"));
    // Like the alignment boxes, the index is cast to FitMode, so these items follow the FitMode
    // order.
    FFit = choiceBox({QStringLiteral("引き伸ばす"), QStringLiteral("縦横比を保つ"),
                      QStringLiteral("縦横比を保つ（左上）"), QStringLiteral("原寸")},
                     fields);
    look->addRow(QStringLiteral("塗りつぶし"), FFill);
    look->addRow(QStringLiteral("画像の合わせ方"), FFit);
    details->addLayout(look);

    FGeometryGroup = new QGroupBox(QStringLiteral("位置と大きさ"), fields);
    auto* geometry = compactForm(FGeometryGroup);
    FLeft = mmBox(FGeometryGroup);
    FTop = mmBox(FGeometryGroup);
    FWidth = mmBox(FGeometryGroup);
    FHeight = mmBox(FGeometryGroup);
    FLeft->setObjectName(QStringLiteral("left"));
    FTop->setObjectName(QStringLiteral("top"));
    FWidth->setObjectName(QStringLiteral("width"));
    FHeight->setObjectName(QStringLiteral("height"));
    geometry->addRow(QStringLiteral("左"), FLeft);
    geometry->addRow(QStringLiteral("上"), FTop);
    geometry->addRow(QStringLiteral("幅"), FWidth);
    geometry->addRow(QStringLiteral("高さ"), FHeight);
    details->addWidget(FGeometryGroup);
    column->addStretch();
    return fields;
}

void DesignerPropertyPanel::edit(const QString& text,
                                 const std::function<void(ReportObject&)>& change)
{
    // With nothing selected no edit is made. Otherwise the change runs on every selected ref under
    // the given undo text.
    const QList<ObjectRef> refs = FScene.selectedRefs();
    if (!refs.isEmpty())
        FDocument.editObjects(refs, text, change);
}

void DesignerPropertyPanel::editFontFamily()
{
    const QString family = FFontFamily->currentText().trimmed();
    // The modified flag is cleared first, so a later editingFinished from the line edit does not
    // apply the same family a second time.
    FFontFamily->lineEdit()->setModified(false);
    if (family.isEmpty()) {
        refresh(); // no family is no font: the one there stays
        return;
    }
    edit(QStringLiteral("フォント"), [family](ReportObject& o) { o.font.family = family; });
}

void DesignerPropertyPanel::connectUi()
{
    connect(FText, &MemoTextEdit::editingFinished, this, [this] {
        const QString t = FText->toPlainText();
        // An unchanged box makes no edit, so leaving it with several objects selected does not
        // copy the first object's text to the others.
        if (!changedSinceShown(FText, t))
            return;
        edit(QStringLiteral("テキスト"), [t](ReportObject& o) {
            // Only memos take text. Other kinds in a mixed selection keep their own.
            if (o.kind == ObjectKind::Memo)
                o.text = t;
        });
    });
    connect(FFontFamily, &QComboBox::activated, this, &DesignerPropertyPanel::editFontFamily);
    // Leaving the box is no edit unless something was typed into it.
    connect(FFontFamily->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        if (FFontFamily->lineEdit()->isModified())
            editFontFamily();
    });
    connect(FFontSize, &QSpinBox::editingFinished, this, [this] {
        const int v = FFontSize->value();
        if (!changedSinceShown(FFontSize, v))
            return;
        edit(QStringLiteral("フォントの大きさ"), [v](ReportObject& o) { o.font.pixelSize = v; });
    });
    connect(FFontColour, &DesignerColourBox::colourPicked, this, [this](const QColor& c) {
        edit(QStringLiteral("文字の色"), [c](ReportObject& o) { o.font.color = c; });
    });
    // A pointer to a ReportFont member lets one connection shape serve the bold, italic and
    // underline boxes. The member is captured by value into each slot.
    const auto style = [this](QCheckBox* box, const QString& text, bool ReportFont::*member) {
        connect(box, &QCheckBox::clicked, this, [this, text, member](bool on) {
            edit(text, [member, on](ReportObject& o) { o.font.*member = on; });
        });
    };
    style(FBold, QStringLiteral("太字"), &ReportFont::bold);
    style(FItalic, QStringLiteral("斜体"), &ReportFont::italic);
    style(FUnderline, QStringLiteral("下線"), &ReportFont::underline);
    connect(FHAlign, &QComboBox::activated, this, [this](int i) {
        edit(QStringLiteral("横位置"), [i](ReportObject& o) { o.hAlign = static_cast<HAlign>(i); });
    });
    connect(FVAlign, &QComboBox::activated, this, [this](int i) {
        edit(QStringLiteral("縦位置"), [i](ReportObject& o) { o.vAlign = static_cast<VAlign>(i); });
    });
    connect(FWordWrap, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("折り返し"), [on](ReportObject& o) { o.wordWrap = on; });
    });
    const auto side = [this](QCheckBox* box, bool ReportFrame::*member) {
        connect(box, &QCheckBox::clicked, this, [this, member](bool on) {
            edit(QStringLiteral("枠線"), [member, on](ReportObject& o) { o.frame.*member = on; });
        });
    };
    side(FFrameLeft, &ReportFrame::left);
    side(FFrameTop, &ReportFrame::top);
    side(FFrameRight, &ReportFrame::right);
    side(FFrameBottom, &ReportFrame::bottom);
    // There is no shown-value check here. The refresh that fills this box blocks its signals, and
    // with keyboard tracking off this fires only for a finished entry or an arrow step.
    connect(FFrameWidth, &QDoubleSpinBox::valueChanged, this, [this](double v) {
        edit(QStringLiteral("枠線の幅"), [v](ReportObject& o) { o.frame.width = v; });
    });
    connect(FFrameColour, &DesignerColourBox::colourPicked, this, [this](const QColor& c) {
        edit(QStringLiteral("枠線の色"), [c](ReportObject& o) { o.frame.color = c; });
    });
    connect(FFill, &DesignerColourBox::colourPicked, this, [this](const QColor& c) {
        edit(QStringLiteral("塗りつぶし"), [c](ReportObject& o) { o.fill = c; });
    });
    connect(FFit, &QComboBox::activated, this, [this](int i) {
        edit(QStringLiteral("画像の合わせ方"),
             [i](ReportObject& o) { o.fit = static_cast<FitMode>(i); });
    });
    // set is a plain function pointer. The capture-free lambdas below convert to it implicitly.
    auto geometry = [this](QDoubleSpinBox* box, void (*set)(QRectF&, double)) {
        connect(box, &QDoubleSpinBox::editingFinished, this, [this, box, set] {
            if (!changedSinceShown(box, box->value()))
                return;
            // The box is in millimetres but the object's rect is in pixels, so the value is
            // converted before it is stored.
            const double v = mmToPx(box->value());
            edit(QStringLiteral("位置と大きさ"), [v, set](ReportObject& o) { set(o.rect, v); });
        });
    };
    // moveLeft and moveTop keep the size, so editing a position shifts the object. setWidth and
    // setHeight keep the top-left corner.
    geometry(FLeft, [](QRectF& r, double v) { r.moveLeft(v); });
    geometry(FTop, [](QRectF& r, double v) { r.moveTop(v); });
    geometry(FWidth, [](QRectF& r, double v) { r.setWidth(std::max(0.0, v)); });
    geometry(FHeight, [](QRectF& r, double v) { r.setHeight(std::max(0.0, v)); });
}

void DesignerPropertyPanel::enableFor(const ReportObject* first)
{
    const bool any = first != nullptr;
    // Without a selection, kind falls back to Memo, but every flag below is still false because
    // each one also requires any.
    const ObjectKind kind = any ? first->kind : ObjectKind::Memo;
    const bool memo = any && kind == ObjectKind::Memo;
    FText->setEnabled(memo);
    FFontGroup->setEnabled(memo);
    FFrameGroup->setEnabled(any);
    // Lines and rectangles take the frame as their pen: width and colour only.
    FFrameSides->setEnabled(memo || kind == ObjectKind::Picture);
    // Fill applies to every kind except lines.
    FFill->setEnabled(any && kind != ObjectKind::Line);
    FFit->setEnabled(any && kind == ObjectKind::Picture);
    FGeometryGroup->setEnabled(any);
}

void DesignerPropertyPanel::refresh()
{
    const QList<ObjectRef> refs = FScene.selectedRefs();
    // selectedRefs returns refs in template order, so "first" is the earliest in the template. A
    // ref the document no longer knows is treated as no selection.
    const ReportObject* o = refs.isEmpty() ? nullptr : FDocument.object(refs.first());
    enableFor(o);
    FHint->setVisible(!o);
    FDetails->setVisible(o != nullptr);
    if (!o) {
        FName->setText(QStringLiteral("（選択なし）"));
        return;
    }
    const QList<QWidget*> fields{FText,      FFontFamily, FFontSize,    FBold,       FItalic,
                                 FUnderline, FHAlign,     FVAlign,      FWordWrap,   FFrameLeft,
                                 FFrameTop,  FFrameRight, FFrameBottom, FFrameWidth, FFit,
                                 FLeft,      FTop,        FWidth,       FHeight};
    // Each blocker lives until the function returns, so none of the setters below emits a signal
    // that would start an edit.
    std::vector<QSignalBlocker> blocks;
    blocks.reserve(fields.size());
    for (QWidget* w : fields)
        blocks.emplace_back(w);
    // With three objects selected, the label shows the first object's name and the count 2 for the
    // others.
    FName->setText(refs.size() == 1
                       ? o->name
                       : QStringLiteral("%1 ほか %2 個").arg(o->name).arg(refs.size() - 1));
    FText->showText(o->text);
    // The family is shown as stored, also when no such font is installed.
    FFontFamily->setCurrentIndex(FFontFamily->findText(o->font.family));
    FFontFamily->setEditText(o->font.family);
    // Filling the field set its text, so the flag is cleared to keep merely leaving the box from
    // counting as an edit.
    FFontFamily->lineEdit()->setModified(false);
    FFontSize->setValue(o->font.pixelSize);
    FFontColour->showColour(o->font.color);
    FBold->setChecked(o->font.bold);
    FItalic->setChecked(o->font.italic);
    FUnderline->setChecked(o->font.underline);
    FHAlign->setCurrentIndex(static_cast<int>(o->hAlign));
    FVAlign->setCurrentIndex(static_cast<int>(o->vAlign));
    FWordWrap->setChecked(o->wordWrap);
    FFrameLeft->setChecked(o->frame.left);
    FFrameTop->setChecked(o->frame.top);
    FFrameRight->setChecked(o->frame.right);
    FFrameBottom->setChecked(o->frame.bottom);
    FFrameWidth->setValue(o->frame.width);
    FFrameColour->showColour(o->frame.color);
    FFill->showColour(o->fill);
    FFit->setCurrentIndex(static_cast<int>(o->fit));
    FLeft->setValue(pxToMm(o->rect.left()));
    FTop->setValue(pxToMm(o->rect.top()));
    FWidth->setValue(pxToMm(o->rect.width()));
    FHeight->setValue(pxToMm(o->rect.height()));
    // The values are read back from the widgets, not from the object, because a spin box rounds to
    // its decimals. Comparing against the stored value would count that rounding as an edit.
    markShown(FText, FText->toPlainText());
    markShown(FFontSize, FFontSize->value());
    for (QDoubleSpinBox* box : {FLeft, FTop, FWidth, FHeight})
        markShown(box, box->value());
}
