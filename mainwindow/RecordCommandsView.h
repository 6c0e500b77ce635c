#pragma once

// What the record commands need of the main window beyond the record rules'
// view: the contest panel collapses while a refresh reopens the datasets.
class RecordCommandsView
{
public:
    virtual ~RecordCommandsView() = default;

    // PanelOubosaki's height.
    virtual int contestPanelHeight() const = 0;
    virtual void setContestPanelHeight(int height) = 0;
};
