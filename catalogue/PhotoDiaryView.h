#pragma once

#include <QString>

// Which of the main window's commands can be used now; the others are off.
struct EnabledCommands
{
    bool append = false;  // SpBtnAppend
    bool remove = false;  // SpBtnDelete
    bool post = false;    // SpBtnPost
    bool cancel = false;  // SpBtnCancel
    bool refresh = false; // SpBtnDBRefresh
    // 写真を読み込む, a file dropped on the card or the list, and the turn buttons.
    bool pictures = false;
};

// What the record rules change on the main window: the record counter, the
// registrant line, the contest panel and the commands on the records. The main
// window implements it and hands itself to PhotoDiaryRules::setView() once it
// exists; until then the rules leave the window alone.
class PhotoDiaryView
{
public:
    virtual ~PhotoDiaryView() = default;

    // LabelRecNo, e.g. "3 / 120".
    virtual void setRecordCounter(const QString& caption) = 0;
    // LabelRegistrant, e.g. "登録者：YAMADA".
    virtual void setRegistrant(const QString& caption) = 0;
    // PanelOubosaki.
    virtual void setContestPanelVisible(bool visible) = 0;
    virtual void setCommandsEnabled(const EnabledCommands& commands) = 0;
};
