#include "platform/graphics/BackgroundDecoder.h"

#include "platform/graphics/JpegDecoder.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <QThreadPool>

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Enough for the scheduler to let the GUI thread in first, not so much that the decodes starve
// when other programs keep the cores busy.
constexpr int kWorkerNice = 5;

std::atomic<long> startedCount{0};
std::atomic<long> ranToEndCount{0};
std::atomic<long> thrownAwayCount{0};

// Never destroyed: the application waits for the workers as it ends (below), after which none is left.
QThreadPool& Workers()
{
    static QThreadPool* pool = [] {
        // Freed blocks of a megabyte or more go back to the system at once: a worker's own heap would
        // keep what libjpeg took for the largest picture it decoded.
        mallopt(M_MMAP_THRESHOLD, 1 << 20);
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

namespace {

// Runs work on a worker; what it hands back runs on the GUI thread unless cancelled by then.
// Decodes are counted; a decode's outcome thrown away after it ran to its end is counted too.
DecodeCancel Run(BackgroundWork work, DecodeUrgency urgency, bool decode)
{
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    Receiver();  // made on the GUI thread
    auto run = [work = std::move(work), cancel, decode]() mutable {
        // Below the GUI thread, whose next event a user waits for; a decode ahead can wait.
        static thread_local const bool lowered = ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), kWorkerNice) == 0;
        (void)lowered;
        if (cancel->load())
            return;
        std::function<void()> deliver = work(*cancel);
        work = nullptr;  // its hold on the file goes before the outcome travels
        if (!deliver)
            return;
        QMetaObject::invokeMethod(
            &Receiver(),
            [deliver = std::move(deliver), cancel, decode] {
                // Cancelled on the GUI thread while the outcome was on its way: it must not show.
                if (!cancel->load())
                    deliver();
                else if (decode)
                    ++thrownAwayCount;
            },
            Qt::QueuedConnection);
    };
    Workers().start(QRunnable::create(std::move(run)), urgency == DecodeUrgency::Shown ? 1 : 0);
    return cancel;
}

}  // namespace

DecodeCancel RunInBackground(BackgroundWork work, DecodeUrgency urgency)
{
    return Run(std::move(work), urgency, false);
}

DecodeCancel DecodeInBackground(DecodeWork work, DecodeUrgency urgency, std::function<void(DecodeOutcome)> done)
{
    return Run(
        [work = std::move(work), done = std::move(done)](const std::atomic<bool>& cancel) -> std::function<void()> {
            ++startedCount;
            DecodeOutcome outcome;
            try {
                outcome.bitmap = work(cancel);
            } catch (const JpegDecodeCancelled&) {
                return nullptr;
            } catch (const std::exception& e) {
                outcome.error = e.what();
            }
            ++ranToEndCount;
            return [done, outcome = std::move(outcome)]() mutable { done(std::move(outcome)); };
        },
        urgency, true);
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
