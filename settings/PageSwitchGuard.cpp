/*
 * Filters input on a tab widget and its tab bar. For each mouse, wheel or key event it works out
 * the page the event would go to. When the callback refuses that page it returns true, so the
 * event is swallowed before the tab bar or widget sees it. Targets outside the pages, or equal to
 * the current page, are never asked about. The guard is a child of the tab widget and is deleted
 * with it.
 */
#include "settings/PageSwitchGuard.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QWheelEvent>

PageSwitchGuard::PageSwitchGuard(QTabWidget& pages, std::function<bool(int)> allowSwitch)
    : QObject(&pages), m_pages(pages), m_bar(pages.tabBar()), m_allowSwitch(std::move(allowSwitch))
{
    m_pages.installEventFilter(this);
    m_bar->installEventFilter(this);
}

bool PageSwitchGuard::refused(int target) const
{
    // Clicks between tabs (tabAt gives -1), keys past either end and the current page all pass
    // without a question.
    if (target < 0 || target >= m_pages.count() || target == m_pages.currentIndex())
        return false;
    return !m_allowSwitch(target);
}

int PageSwitchGuard::barKeyTarget(int key) const
{
    const int current = m_pages.currentIndex();
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // From page 0 this gives -1, and from the last page the result below gives count; refused
        // lets both pass.
        return current - 1;
    case Qt::Key_Right:
    case Qt::Key_Down:
        return current + 1;
    case Qt::Key_Home:
        return 0;
    case Qt::Key_End:
        return m_pages.count() - 1;
    default:
        return -1;
    }
}

int PageSwitchGuard::pageKeyTarget(const QKeyEvent& key) const
{
    // The tab widget's own shortcuts, which wrap around.
    if (!(key.modifiers() & Qt::ControlModifier))
        return -1;
    const int count = m_pages.count();
    const int current = m_pages.currentIndex();
    switch (key.key()) {
    case Qt::Key_Tab:
    case Qt::Key_PageDown:
        // Wraps around: with 6 pages, Ctrl+Tab on page 5 goes to 0, and Ctrl+PgUp on page 0 goes
        // to 5.
        return (current + 1) % count;
    case Qt::Key_Backtab:
    case Qt::Key_PageUp:
        return (current + count - 1) % count;
    default:
        return -1;
    }
}

bool PageSwitchGuard::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Only these inputs can switch pages; every other event passes straight on.
    const bool input = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                       type == QEvent::Wheel || type == QEvent::KeyPress;
    if (!input)
        return QObject::eventFilter(watched, event);
    if (watched == m_bar) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            if (mouse->button() == Qt::LeftButton)
                return refused(m_bar->tabAt(mouse->position().toPoint()));
            break;
        }
        case QEvent::Wheel: {
            const auto* wheel = static_cast<QWheelEvent*>(event);
            // Wheel up goes one page back and anything else one page forward, a zero delta
            // included.
            const int step = wheel->angleDelta().y() > 0 ? -1 : 1;
            return refused(m_pages.currentIndex() + step);
        }
        case QEvent::KeyPress:
            return refused(barKeyTarget(static_cast<QKeyEvent*>(event)->key()));
        default:
            break;
        }
    } else if (watched == &m_pages && type == QEvent::KeyPress) {
        return refused(pageKeyTarget(*static_cast<QKeyEvent*>(event)));
    }
    return QObject::eventFilter(watched, event);
}
