#pragma once

#include <QString>

// What the record rules change on the main window: the record counter, the
// registrant line, the contest panel and the five record commands. The main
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
    // SpBtnAppend, SpBtnDelete, SpBtnPost, SpBtnCancel, SpBtnDBRefresh.
    virtual void setCommandsEnabled(bool append, bool remove, bool post, bool cancel,
                                    bool refresh) = 0;
};
