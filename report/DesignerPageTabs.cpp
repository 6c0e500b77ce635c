/*
 * Keeps a tab bar in step with the template's page names and the page the scene shows, and turns a
 * tab click into DesignerScene::setPage.
 */
#include "report/DesignerPageTabs.h"

#include "report/DesignerDocument.h"
#include "report/DesignerScene.h"

DesignerPageTabs::DesignerPageTabs(DesignerDocument& document, DesignerScene& scene,
                                   QWidget* parent)
    : QTabBar(parent), FDocument(document), FScene(scene)
{
    setExpanding(false);
    setDocumentMode(true);
    setFocusPolicy(Qt::NoFocus);
    follow();
    connect(&FDocument, &DesignerDocument::changed, this, &DesignerPageTabs::follow);
    connect(&FScene, &DesignerScene::pageChanged, this, &DesignerPageTabs::follow);
    connect(this, &QTabBar::currentChanged, this, [this](int index) {
        if (index >= 0)
            FScene.setPage(index);
    });
}

void DesignerPageTabs::follow()
{
    // Blocked so that adding, removing or selecting tabs here emits no currentChanged, which would
    // call setPage back on the scene.
    const QSignalBlocker block(this);
    const auto& pages = FDocument.reportTemplate().pages;
    while (count() > pages.size())
        removeTab(count() - 1);
    while (count() < pages.size())
        addTab(QString());
    for (int i = 0; i < pages.size(); ++i)
        setTabText(i, pages[i].name);
    setCurrentIndex(FScene.page());
}
