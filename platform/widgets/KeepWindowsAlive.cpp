#include "platform/widgets/KeepWindowsAlive.h"

#include <QApplication>
#include <QEvent>
#include <QEventLoop>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <chrono>
#include <future>

namespace {

// The pause a user does not notice; after it the window must show that it is busy.
constexpr auto kBusyAfter = std::chrono::milliseconds(200);
constexpr auto kPollInterval = std::chrono::milliseconds(10);

bool IsUserInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::NonClientAreaMouseButtonPress:
    case QEvent::NonClientAreaMouseButtonRelease:
    case QEvent::NonClientAreaMouseButtonDblClick:
    case QEvent::NonClientAreaMouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::InputMethod:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::Close:
        return true;
    default:
        return false;
    }
}

QWindow* WindowOf(QObject* receiver)
{
    if (auto* window = qobject_cast<QWindow*>(receiver))
        return window;
    if (auto* widget = qobject_cast<QWidget*>(receiver))
        return widget->window()->windowHandle();
    return QGuiApplication::focusWindow();  // a shortcut goes to an action of the focused window
}

// Drops input to the windows that were there when the work began. A window opened meanwhile (a
// message box from a timer) still takes input, or nobody could close it.
class InputHold : public QObject {
public:
    InputHold() : FHeld(QGuiApplication::topLevelWindows()) { qApp->installEventFilter(this); }
    ~InputHold() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (!IsUserInput(event->type()) || !FHeld.contains(WindowOf(receiver)))
            return false;
        // Claimed here: a claimed shortcut override fires no shortcut, so the key press that follows is
        // dropped too. A close is refused.
        event->setAccepted(event->type() != QEvent::Close);
        return true;
    }

private:
    QWindowList FHeld;
};

class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

void RunKeepingWindowsAlive(const std::function<void()>& work)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()) || QThread::currentThread() != qApp->thread()) {
        work();
        return;
    }
    std::future<void> done = std::async(std::launch::async, work);
    if (done.wait_for(kBusyAfter) == std::future_status::ready) {
        done.get();
        return;
    }
    InputHold hold;
    BusyCursor cursor;
    QEventLoop loop;
    // The worker is only asked whether it has ended: it never touches Qt.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
            loop.quit();
    });
    poll.start(kPollInterval);
    loop.exec();
    done.get();
}
