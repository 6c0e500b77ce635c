#include "controls/TDBHyperLinkEdit.h"

#include "prompt/Prompter.h"
#include "ui/LocalFile.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSignalBlocker>

TDBHyperLinkEdit::TDBHyperLinkEdit(Prompter& prompter, QWidget* parent)
    : QLineEdit(parent), m_prompter(prompter),
      m_opener([](const QUrl& url) { return QDesktopServices::openUrl(url); })
{
    QFont f = font();
    f.setUnderline(true);
    setFont(f);
    QPalette p = palette();
    p.setColor(QPalette::Text, p.color(QPalette::Link));
    setPalette(p);
    setCursor(Qt::PointingHandCursor);
    connect(&m_link, &FieldLink::refresh, this, &TDBHyperLinkEdit::showField);
    connect(this, &QLineEdit::textEdited, this, &TDBHyperLinkEdit::onTextEdited);
}

void TDBHyperLinkEdit::showField()
{
    setMaxLength(m_link.maxLength());
    const QString text = m_link.text();
    if (text == this->text())
        return;
    const QSignalBlocker blocker(this);
    setText(text);
}

void TDBHyperLinkEdit::onTextEdited(const QString& text)
{
    m_link.write(text);
}

const QString TDBHyperLinkEdit::NotLocalWarning =
    QStringLiteral("このパソコンのフォルダではないため、開けません。");
const QString TDBHyperLinkEdit::MissingWarning = QStringLiteral("フォルダがありません。");

QUrl TDBHyperLinkEdit::linkUrl() const
{
    const QString target = m_prefix + text();
    if (target.isEmpty())
        return {};
    // A folder path (no scheme, or a drive letter read as one) opens as a
    // local file. The text comes from a shared catalogue, so any other
    // scheme (http:, a custom handler) never reaches the system's handlers,
    // and neither does a path or file address that names another machine.
    const QUrl url(target);
    const QString path = url.scheme().size() > 1            ? LocalFile::pathOf(url)
                         : LocalFile::isNetworkPath(target) ? QString()
                                                            : target;
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

void TDBHyperLinkEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if ((m_prefix + text()).isEmpty())
        return;
    const QUrl url = linkUrl();
    if (url.isEmpty()) {
        m_prompter.warning(NotLocalWarning);
        return;
    }
    // Only a folder: a file would be started with its default program. A
    // relative path would depend on where the program happened to start.
    const QFileInfo folder(url.toLocalFile());
    if (!folder.isAbsolute() || !folder.isDir()) {
        m_prompter.warning(MissingWarning);
        return;
    }
    if (m_opener)
        m_opener(url);
    emit linkOpened(url);
}

void TDBHyperLinkEdit::keyPressEvent(QKeyEvent* event)
{
    if (m_returnNext && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        focusNextPrevChild(true);
        return;
    }
    QLineEdit::keyPressEvent(event);
}
