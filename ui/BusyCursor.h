#pragma once

#include <QApplication>

// The hourglass for the life of the object, restored on every path out.
// A prompt shown meanwhile should get the normal arrow: hold a
// BusyCursor::Pause around it.
class BusyCursor
{
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;

    class Pause
    {
    public:
        Pause() { QApplication::setOverrideCursor(Qt::ArrowCursor); }
        ~Pause() { QApplication::restoreOverrideCursor(); }
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;
    };
};
