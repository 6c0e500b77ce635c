#include "report/DesignerPropertyPanel.h"

#include "report/DesignerDocument.h"
#include "report/DesignerScene.h"
#include "report/MemoTextEdit.h"
#include "report/ReportUnits.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

using ReportUnits::mmToPx;
using ReportUnits::pxToMm;

namespace {
const QList<QColor> Fills{QColor(), Qt::white, QColor(230, 230, 230), QColor(255, 255, 200),
                          QColor(210, 235, 255)};

QDoubleSpinBox* mmBox(QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(-1000, 1000);
    box->setDecimals(2);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}
} // namespace

DesignerPropertyPanel::DesignerPropertyPanel(DesignerDocument& document, DesignerScene& scene,
                                             QWidget* parent)
    : QWidget(parent), FDocument(document), FScene(scene)
{
    auto* form = new QFormLayout(this);
    FName = new QLabel(this);
    FText = new MemoTextEdit(this);
    FFontFamily = new QLineEdit(this);
    FFontSize = new QSpinBox(this);
    FFontSize->setRange(1, 300);
    FFontSize->setSuffix(QStringLiteral(" px"));
    FBold = new QCheckBox(QStringLiteral("太字"), this);
    FHAlign = new QComboBox(this);
    FHAlign->addItems({QStringLiteral("左"), QStringLiteral("中央"), QStringLiteral("右")});
    FVAlign = new QComboBox(this);
    FVAlign->addItems({QStringLiteral("上"), QStringLiteral("中央"), QStringLiteral("下")});
    FWordWrap = new QCheckBox(QStringLiteral("折り返す"), this);
    FFrame = new QCheckBox(QStringLiteral("枠線"), this);
    FFill = new QComboBox(this);
    FFill->addItems({QStringLiteral("なし"), QStringLiteral("白"), QStringLiteral("灰色"),
                     QStringLiteral("黄色"), QStringLiteral("水色")});
    FFit = new QComboBox(this);
    FFit->addItems({QStringLiteral("引き伸ばす"), QStringLiteral("縦横比を保つ"),
                    QStringLiteral("縦横比を保つ（左上）"), QStringLiteral("原寸")});
    FLeft = mmBox(this);
    FTop = mmBox(this);
    FWidth = mmBox(this);
    FHeight = mmBox(this);
    form->addRow(QStringLiteral("名前"), FName);
    form->addRow(QStringLiteral("テキスト"), FText);
    form->addRow(QStringLiteral("フォント"), FFontFamily);
    form->addRow(QStringLiteral("大きさ"), FFontSize);
    form->addRow(QString(), FBold);
    form->addRow(QStringLiteral("横位置"), FHAlign);
    form->addRow(QStringLiteral("縦位置"), FVAlign);
    form->addRow(QString(), FWordWrap);
    form->addRow(QString(), FFrame);
    form->addRow(QStringLiteral("塗りつぶし"), FFill);
    form->addRow(QStringLiteral("画像の合わせ方"), FFit);
    form->addRow(QStringLiteral("左"), FLeft);
    form->addRow(QStringLiteral("上"), FTop);
    form->addRow(QStringLiteral("幅"), FWidth);
    form->addRow(QStringLiteral("高さ"), FHeight);
    connectUi();
    connect(&FScene, &DesignerScene::selectionRefsChanged, this, &DesignerPropertyPanel::refresh);
    refresh();
}

void DesignerPropertyPanel::edit(const QString& text,
                                 const std::function<void(ReportObject&)>& change)
{
    const QList<ObjectRef> refs = FScene.selectedRefs();
    if (!refs.isEmpty())
        FDocument.editObjects(refs, text, change);
}

void DesignerPropertyPanel::connectUi()
{
    connect(FText, &MemoTextEdit::editingFinished, this, [this] {
        const QString t = FText->toPlainText();
        edit(QStringLiteral("テキスト"), [t](ReportObject& o) {
            if (o.kind == ObjectKind::Memo)
                o.text = t;
        });
    });
    connect(FFontFamily, &QLineEdit::editingFinished, this, [this] {
        const QString f = FFontFamily->text();
        edit(QStringLiteral("フォント"), [f](ReportObject& o) { o.font.family = f; });
    });
    connect(FFontSize, &QSpinBox::editingFinished, this, [this] {
        const int v = FFontSize->value();
        edit(QStringLiteral("フォントの大きさ"), [v](ReportObject& o) { o.font.pixelSize = v; });
    });
    connect(FBold, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("太字"), [on](ReportObject& o) { o.font.bold = on; });
    });
    connect(FHAlign, &QComboBox::activated, this, [this](int i) {
        edit(QStringLiteral("横位置"), [i](ReportObject& o) { o.hAlign = static_cast<HAlign>(i); });
    });
    connect(FVAlign, &QComboBox::activated, this, [this](int i) {
        edit(QStringLiteral("縦位置"), [i](ReportObject& o) { o.vAlign = static_cast<VAlign>(i); });
    });
    connect(FWordWrap, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("折り返し"), [on](ReportObject& o) { o.wordWrap = on; });
    });
    connect(FFrame, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("枠線"), [on](ReportObject& o) {
            o.frame.left = o.frame.top = o.frame.right = o.frame.bottom = on;
        });
    });
    connect(FFill, &QComboBox::activated, this, [this](int i) {
        const QColor c = Fills.value(i);
        edit(QStringLiteral("塗りつぶし"), [c](ReportObject& o) { o.fill = c; });
    });
    connect(FFit, &QComboBox::activated, this, [this](int i) {
        edit(QStringLiteral("画像の合わせ方"),
             [i](ReportObject& o) { o.fit = static_cast<FitMode>(i); });
    });
    auto geometry = [this](QDoubleSpinBox* box, void (*set)(QRectF&, double)) {
        connect(box, &QDoubleSpinBox::editingFinished, this, [this, box, set] {
            const double v = mmToPx(box->value());
            edit(QStringLiteral("位置と大きさ"), [v, set](ReportObject& o) { set(o.rect, v); });
        });
    };
    geometry(FLeft, [](QRectF& r, double v) { r.moveLeft(v); });
    geometry(FTop, [](QRectF& r, double v) { r.moveTop(v); });
    geometry(FWidth, [](QRectF& r, double v) { r.setWidth(std::max(0.0, v)); });
    geometry(FHeight, [](QRectF& r, double v) { r.setHeight(std::max(0.0, v)); });
}

void DesignerPropertyPanel::refresh()
{
    const QList<ObjectRef> refs = FScene.selectedRefs();
    const ReportObject* o = refs.isEmpty() ? nullptr : FDocument.object(refs.first());
    const QList<QWidget*> fields{FText,  FFontFamily, FFontSize, FBold, FHAlign, FVAlign, FWordWrap,
                                 FFrame, FFill,       FFit,      FLeft, FTop,    FWidth,  FHeight};
    for (QWidget* w : fields) {
        w->setEnabled(o != nullptr);
        w->blockSignals(true);
    }
    if (o) {
        FName->setText(refs.size() == 1
                           ? o->name
                           : QStringLiteral("%1 ほか %2 個").arg(o->name).arg(refs.size() - 1));
        FText->showText(o->text);
        FFontFamily->setText(o->font.family);
        FFontSize->setValue(o->font.pixelSize);
        FBold->setChecked(o->font.bold);
        FHAlign->setCurrentIndex(static_cast<int>(o->hAlign));
        FVAlign->setCurrentIndex(static_cast<int>(o->vAlign));
        FWordWrap->setChecked(o->wordWrap);
        FFrame->setChecked(o->frame.any());
        FFill->setCurrentIndex(std::max(0, static_cast<int>(Fills.indexOf(o->fill))));
        FFit->setCurrentIndex(static_cast<int>(o->fit));
        FLeft->setValue(pxToMm(o->rect.left()));
        FTop->setValue(pxToMm(o->rect.top()));
        FWidth->setValue(pxToMm(o->rect.width()));
        FHeight->setValue(pxToMm(o->rect.height()));
    } else {
        FName->setText(QStringLiteral("（選択なし）"));
    }
    for (QWidget* w : fields)
        w->blockSignals(false);
}
