/*
 * Attaches help to the main window: it tags the controls with context numbers, binds F1 and the
 * help button, and routes each topic either to a replaceable viewer or to a help window created on
 * first use. That window is built from a collection prepared from the shipped and work folders. It
 * is dropped when the folders change, so the next request builds it again.
 */
#include "mainwindow/HelpCommands.h"

#include "catalogue/TDTMPhotoDiary.h"
#include "controls/BandedGrid.h"
#include "controls/TCaptionDBNavi.h"
#include "controls/TDBImage.h"
#include "controls/TDBLookupCombo.h"
#include "controls/TDBReturnEdit.h"
#include "mainwindow/HelpCollection.h"
#include "mainwindow/HelpContexts.h"
#include "mainwindow/HelpWindow.h"
#include "mainwindow/TFormPhotoDiary.h"
#include "prompt/Prompter.h"

#include <QDir>
#include <QKeySequence>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>

HelpCommands& HelpCommands::install(TFormPhotoDiary& window)
{
    // The commands are a direct child of the window, so a second install finds them and returns
    // them instead of adding a second F1 shortcut.
    if (auto* installed = window.findChild<HelpCommands*>(QString(), Qt::FindDirectChildrenOnly))
        return *installed;
    // Owned by the window through the QObject parent. The destructor is private, so only the
    // parent deletes the commands.
    return *new HelpCommands(window);
}

HelpCommands::HelpCommands(TFormPhotoDiary& window)
    : QObject(&window), m_form(window), m_shippedFolder(HelpCollection::defaultShippedFolder()),
      m_workFolder(HelpCollection::defaultWorkFolder())
{
    setContexts();
    // The window's shortcut: F1 works whichever of its controls has the focus.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), &window);
    connect(f1, &QShortcut::activated, this, &HelpCommands::showFocusedTopic);
    connect(window.SBHelp, &QToolButton::clicked, this, &HelpCommands::showContents);
}

HelpCommands::~HelpCommands() = default;

void HelpCommands::setContexts()
{
    TFormPhotoDiary& w = m_form;
    // The numbers are stored as widget properties, which HelpContexts::of reads by walking up from
    // the focused control. Controls left without a number take a parent's.
    const auto set = [](QWidget* widget, int context) { HelpContexts::set(*widget, context); };
    set(&w, HelpContexts::MainWindow);
    set(w.cxDBImagePhoto, HelpContexts::MainWindow);
    set(w.cxPageControl, HelpContexts::CardAndList);
    set(w.BtnLoadImageFile, HelpContexts::CardAndList);
    set(w.DBEdit4, HelpContexts::Title);
    set(w.cxDBLookupComboTheme, HelpContexts::Theme);
    set(w.cxDBLookupComboKeyword, HelpContexts::Keyword);
    set(w.cxGridDBTPhoto, HelpContexts::List);
    set(w.PanelBottomRight, HelpContexts::Selection);
    for (QWidget* command :
         std::initializer_list<QWidget*>{w.DBNaviPhotoDiary, w.SpBtnAppend, w.SpBtnDelete,
                                         w.SpBtnPost, w.SpBtnCancel, w.SpBtnDBRefresh})
        set(command, HelpContexts::RecordCommands);
    set(w.SBHelp, HelpContexts::Help);
    set(w.BitBtnSettei, HelpContexts::Settings);
    set(w.BitBtnFreeInsatu, HelpContexts::Print);
    set(w.BitBtnFreeDesign, HelpContexts::Design);
}

void HelpCommands::setHelpFolders(const QString& shippedFolder, const QString& workFolder)
{
    m_shippedFolder = shippedFolder;
    m_workFolder = workFolder;
    // Dropping the window makes the next topic prepare the collection again from the new folders.
    m_window.reset();
}

void HelpCommands::showFocusedTopic()
{
    // focusWidget may be null; HelpContexts::of then gives MainWindow.
    showTopic(HelpContexts::of(m_form.focusWidget()));
}

void HelpCommands::showTopic(int context)
{
    // A set viewer takes every topic, Contents included; only an empty viewer falls back to the
    // help window.
    if (m_viewer)
        m_viewer(context);
    else
        openInHelpWindow(context);
}

void HelpCommands::showContents()
{
    showTopic(HelpContexts::Contents);
}

void HelpCommands::openInHelpWindow(int context)
{
    if (!m_window) {
        const QString collection = HelpCollection::prepare(m_shippedFolder, m_workFolder);
        // The warning shows the expected .qch path. No window is kept, so the next request tries
        // to prepare the collection again.
        if (collection.isEmpty()) {
            m_form.dataModule().prompter().warning(
                QStringLiteral("ヘルプファイルが見つかりません。\r\n%1")
                    .arg(QDir::toNativeSeparators(m_shippedFolder + QLatin1Char('/') +
                                                  HelpCollection::qchName())));
            return;
        }
        m_window = std::make_unique<HelpWindow>(collection);
    }
    // For an existing window this also shows, raises and activates it.
    m_window->showContext(context);
}
