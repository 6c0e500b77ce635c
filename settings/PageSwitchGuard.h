#pragma once

#include <QObject>
#include <functional>

class QKeyEvent;
class QTabBar;
class QTabWidget;

// Asks before the user leaves the page on display of a tab widget: a click or
// the wheel on another tab, the arrow keys on the tab bar, Ctrl+Tab and
// Ctrl+PgUp/PgDn. When the question says no, the input is swallowed and the
// page stays; switching from code is not guarded.
class PageSwitchGuard : public QObject
{
    Q_OBJECT

public:
    // allowSwitch: called with the page the user is going to; false keeps the
    // current page (it tells the user why itself).
    PageSwitchGuard(QTabWidget& pages, std::function<bool(int)> allowSwitch);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The page a key would switch to, or -1 when it switches nothing.
    int barKeyTarget(int key) const;
    int pageKeyTarget(const QKeyEvent& key) const;
    bool refused(int target) const;

    QTabWidget& m_pages;
    // Kept apart: the filter also sees events while the tab widget is being destroyed.
    QTabBar* m_bar;
    std::function<bool(int)> m_allowSwitch;
};
