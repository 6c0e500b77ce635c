#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class HelpWindow;
class TFormPhotoDiary;

// The main window's help: each control's help context number, the F1 key
// (the topic of the focused control) and the "?" button (the contents).
// Topics are shown through a replaceable viewer, by default the help window.
class HelpCommands : public QObject
{
    Q_OBJECT

public:
    using Viewer = std::function<void(int context)>;

    // Sets the controls' numbers and connects F1 and the "?" button; the
    // commands belong to the window. Installing twice gives the same commands.
    static HelpCommands& install(TFormPhotoDiary& window);

    // An empty viewer gives the help window back.
    void setViewer(Viewer viewer) { m_viewer = std::move(viewer); }
    // Where the shipped guide is looked for (the program's folder unless set)
    // and where its working copy is kept.
    void setHelpFolders(const QString& shippedFolder, const QString& workFolder);

    // F1: the topic of the window's focused control.
    void showFocusedTopic();
    void showTopic(int context);
    void showContents();

    // The help window of the default viewer, once it has been opened.
    HelpWindow* helpWindow() const { return m_window.get(); }

private:
    explicit HelpCommands(TFormPhotoDiary& window);
    ~HelpCommands() override;

    void setContexts();
    void openInHelpWindow(int context);

    TFormPhotoDiary& m_form;
    Viewer m_viewer;
    QString m_shippedFolder;
    QString m_workFolder;
    std::unique_ptr<HelpWindow> m_window;
};
