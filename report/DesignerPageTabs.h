#pragma once

#include <QTabBar>

class DesignerDocument;
class DesignerScene;

// The template's pages as tabs above the design view, by name; a click shows
// that page. The tabs follow the document (pages added, removed, undone) and
// the page the scene shows.
class DesignerPageTabs : public QTabBar
{
    Q_OBJECT
public:
    DesignerPageTabs(DesignerDocument& document, DesignerScene& scene, QWidget* parent = nullptr);

private:
    void follow();

    DesignerDocument& FDocument;
    DesignerScene& FScene;
};
