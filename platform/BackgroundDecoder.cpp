#include "platform/BackgroundDecoder.h"

#include "platform/JpegDecoder.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QThreadPool>

namespace {

std::atomic<long> startedCount{0};
std::atomic<long> ranToEndCount{0};
std::atomic<long> thrownAwayCount{0};

// Never destroyed: the application waits for the workers as it ends (below), after which none is left.
QThreadPool& Workers()
{
    static QThreadPool* pool = [] {
        auto* workers = new QThreadPool;
        workers->setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
        qAddPostRoutine([] {
            Workers().clear();
            Workers().waitForDone();
        });
        return workers;
    }();
    return *pool;
}

// Outcomes come back to the GUI thread through the event queue of an object living there.
QObject& Receiver()
{
    static auto* receiver = new QObject;
    return *receiver;
}

}  // namespace

DecodeCancel DecodeInBackground(DecodeWork work, DecodeUrgency urgency, std::function<void(DecodeOutcome)> done)
{
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    Receiver();  // made on the GUI thread
    auto run = [work = std::move(work), done = std::move(done), cancel]() mutable {
        if (cancel->load())
            return;
        ++startedCount;
        DecodeOutcome outcome;
        try {
            outcome.bitmap = work(*cancel);
        } catch (const JpegDecodeCancelled&) {
            return;
        } catch (const std::exception& e) {
            outcome.error = e.what();
        }
        ++ranToEndCount;
        work = nullptr;  // its hold on the file goes before the outcome travels
        QMetaObject::invokeMethod(
            &Receiver(),
            [done = std::move(done), cancel, outcome = std::move(outcome)]() mutable {
                // Cancelled on the GUI thread while the outcome was on its way: it must not show.
                if (cancel->load())
                    ++thrownAwayCount;
                else
                    done(std::move(outcome));
            },
            Qt::QueuedConnection);
    };
    Workers().start(QRunnable::create(std::move(run)), urgency == DecodeUrgency::Shown ? 1 : 0);
    return cancel;
}

void WaitForBackgroundDecodes()
{
    Workers().waitForDone();
    QCoreApplication::sendPostedEvents(&Receiver(), QEvent::MetaCall);
}

BackgroundDecodeCounts CountBackgroundDecodes()
{
    return {startedCount.load(), ranToEndCount.load(), thrownAwayCount.load()};
}
