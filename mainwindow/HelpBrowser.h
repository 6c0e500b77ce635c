#pragma once

#include <QTextBrowser>

class QHelpEngineCore;

// Shows the guide's pages: "qthelp" addresses are read from the compiled
// help through the engine, pictures included.
class HelpBrowser : public QTextBrowser
{
    Q_OBJECT

public:
    explicit HelpBrowser(QHelpEngineCore& engine, QWidget* parent = nullptr);

    QVariant loadResource(int type, const QUrl& name) override;

private:
    QHelpEngineCore& m_engine;
};
