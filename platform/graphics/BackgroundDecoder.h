#pragma once
#include <QImage>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

// Decodes pictures, and reads the files of those decoded ahead, on a small pool of worker threads (one
// per core at most, below the GUI thread's priority), so that the event loop keeps handling the pointer
// while libjpeg works. Started and answered on the GUI thread only.

// What a decode produces; it may throw (an Exception, said in words to the user) and should give up,
// raising JpegDecodeCancelled, once cancel is set.
using DecodeWork = std::function<QImage(const std::atomic<bool>& cancel)>;

// The outcome of a decode that ran to its end: the bitmap, or why there is none.
struct DecodeOutcome {
    QImage bitmap;
    std::string error;
};

// Setting it cancels the decode: a queued one never starts, a running one stops at its next row,
// and none delivers its outcome once it is set, even one that had already ended.
using DecodeCancel = std::shared_ptr<std::atomic<bool>>;

enum class DecodeUrgency {
    Shown,     // a picture on screen waits for it
    Upcoming,  // a picture that may be shown next
};

// Work for a worker thread that hands back what to do with its result on the GUI thread (nothing:
// nothing to do). It should give up once cancel is set.
using BackgroundWork = std::function<std::function<void()>(const std::atomic<bool>& cancel)>;

// Runs work on a worker, and what it hands back on the GUI thread, unless cancelled first.
DecodeCancel RunInBackground(BackgroundWork work, DecodeUrgency urgency);

// Runs work on a worker and calls done with its outcome on the GUI thread, unless cancelled first.
DecodeCancel DecodeInBackground(DecodeWork work, DecodeUrgency urgency, std::function<void(DecodeOutcome)> done);

// Blocks until no decode is queued or running, then delivers their outcomes. Tests and benchmarks
// call it to see what the screen shows once the decodes have arrived.
void WaitForBackgroundDecodes();

// How many decodes began, how many of them ran to their last row, and how many of those were
// cancelled by then and thrown away, since the program started.
struct BackgroundDecodeCounts {
    long started = 0;
    long ranToEnd = 0;
    long thrownAway = 0;
};
BackgroundDecodeCounts CountBackgroundDecodes();
