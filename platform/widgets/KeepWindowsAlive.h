#pragma once
#include <functional>

// Runs work on a worker thread and returns when it has ended; an exception it throws is rethrown
// here. Work that is over within a moment is simply waited for. Longer work lets the calling GUI
// thread keep its windows alive meanwhile: they repaint, answer the window manager and run timers,
// and show the busy cursor. Input to them (mouse, keys, shortcuts, closing) is dropped, not queued:
// a click meant for a list as it was must not act on the list as the work leaves it.
// The work must not touch widgets or anything else the GUI thread uses.
void RunKeepingWindowsAlive(const std::function<void()>& work);
