/*
 * Opens the contest board and the deadline note for the main window. The board is made on first
 * use, kept, and then shown again; its signals are forwarded or turned into label printing. The
 * board and the note share one date source, m_today. showDeadlineNote reads the connected user's
 * entries due within the settings' notice period and shows them in a note that deletes itself when
 * closed.
 */
#include "contests/ContestCommands.h"

#include "catalogue/AbstractSettingsStore.h"
#include "catalogue/SettingsKeys.h"
#include "catalogue/SettingsSession.h"
#include "catalogue/TDTMPhotoDiary.h"
#include "contests/ContestBoard.h"
#include "contests/DeadlineNote.h"
#include "contests/EntryLabelPrint.h"
#include "data/DatabaseError.h"

#include <QWidget>

ContestCommands::ContestCommands(TDTMPhotoDiary& dataModule, QWidget& window)
    : QObject(&window), m_dm(dataModule), m_window(window), m_guard(dataModule),
      m_today([] { return QDate::currentDate(); })
{
}

ContestCommands::~ContestCommands() = default;

ContestBoard* ContestCommands::board() const
{
    return m_board;
}

DeadlineNote* ContestCommands::deadlineNote() const
{
    return m_note;
}

void ContestCommands::openBoard()
{
    if (!m_board) {
        // The board's date lambda calls m_today each time, so it always uses the same date source
        // as the note.
        m_board = new ContestBoard(
            m_dm, [this] { return m_today(); }, &m_window);
        connect(m_board, &ContestBoard::recordChosen, this, &ContestCommands::recordChosen);
        connect(m_board, &ContestBoard::labelsRequested, this,
                [this] { EntryLabelPrint::print(m_dm, m_board->shown(), m_board); });
    }
    // A board that is already visible gets no showEvent, so it is read again here.
    if (m_board->isVisible())
        m_board->reload();
    m_board->show();
    m_board->raise();
    m_board->activateWindow();
}

void ContestCommands::showDeadlineNote()
{
    // Without a connection or a logged-in user, there is nothing to read.
    if (!m_dm.IBDbPhotoDiary.isConnected() || m_dm.CurrentUserName.isEmpty())
        return;
    int days = 0;
    {
        auto session = m_dm.settings().open();
        days = session->readInteger(SettingsKeys::contestNoticeDays());
    }
    const QDate today = m_today();
    std::vector<ContestEntry> due;
    try {
        due = ContestEntries::dueSoon(m_dm.IBDbPhotoDiary, m_dm.IBTranPhotoDiary,
                                      m_dm.CurrentUserName, today, days);
    } catch (const DatabaseError& e) {
        // Advice only: the start-up goes on without it.
        qWarning("Reading the entries due failed: %s", e.what());
        return;
    }
    // When nothing is due, no note is shown.
    if (due.empty())
        return;
    // Closes the previous note, so at most one is open at a time.
    if (m_note)
        m_note->close();
    auto* note = new DeadlineNote(due, today, &m_window);
    note->setAttribute(Qt::WA_DeleteOnClose);
    connect(note, &DeadlineNote::openBoardRequested, this, &ContestCommands::openBoard);
    m_note = note;
    note->show();
}
