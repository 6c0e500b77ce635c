#pragma once

#include "bench/mainwindow/FrameTimes.h"

class TDTMPhotoDiary;
class TFormPhotoDiary;

// What posting and cancelling an edit costs through the window's buttons,
// with the list page shown and the last record current, and what the
// server's own write of the same change costs (an update and a commit
// retaining on the same attachment), for the part that is ours.
struct EditCosts
{
    FrameTimes post;
    FrameTimes cancel;
    FrameTimes serverWrite;

    static EditCosts measure(TDTMPhotoDiary& dm, TFormPhotoDiary& window, int rounds);
};
