/*
 * Keeps one bin window, made on the first openBin with the main window as its parent, and forwards
 * its restored signal.
 */
#include "recyclebin/BinCommands.h"

#include "recyclebin/TFormGomibako.h"

BinCommands::BinCommands(TDTMPhotoDiary& dataModule, QWidget& window)
    : QObject(&window), m_dm(dataModule), m_window(window)
{
}

BinCommands::~BinCommands() = default;

TFormGomibako* BinCommands::binWindow() const
{
    return m_bin;
}

void BinCommands::openBin()
{
    // QPointer becomes null when the window is destroyed, so a destroyed window is made afresh
    // here.
    if (!m_bin) {
        m_bin = new TFormGomibako(m_dm, &m_window);
        connect(m_bin, &TFormGomibako::restored, this, &BinCommands::restored);
    }
    // A window that is already visible gets no showEvent, so it is reloaded here instead.
    if (m_bin->isVisible())
        m_bin->reload();
    m_bin->show();
    m_bin->raise();
    m_bin->activateWindow();
}
