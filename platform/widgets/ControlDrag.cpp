#include "platform/widgets/Control.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/ErrorReport.h"

// The in-application drag of a control. A drag is pending from the press until the pointer has moved
// QApplication::startDragDistance() with the button held; then the control under the pointer is asked
// DragOver, and a release over one that accepted calls its DragDrop. A release elsewhere or Esc cancels.
// From the press to the end, pointer movements go to the drag and to no control; when a release ends it,
// the control under the pointer then gets a movement at that place, as if the pointer had just come.

namespace {

class DragSession : public QObject {
public:
    DragSession(TControl* source, bool immediate) : FSource(source), FStart(QCursor::pos())
    {
        qApp->installEventFilter(this);
        if (immediate)
            Start(FStart);
    }

    ~DragSession() override
    {
        qApp->removeEventFilter(this);
        if (FStarted)
            QApplication::restoreOverrideCursor();
    }

    bool Involves(TControl* control) const { return control == FSource || control == FTarget; }
    bool Started() const { return FStarted; }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            // Taken from the widget, never from its window: the window keeps Qt's record of the pressed
            // button, and a release it never saw would leave every later movement going to the source.
            if (!receiver->isWidgetType())
                return false;
            break;
        default:
            break;
        }
        switch (event->type()) {
        case QEvent::MouseMove: {
            auto* e = static_cast<QMouseEvent*>(event);
            QPoint global = e->globalPosition().toPoint();
            if (!FStarted && (global - FStart).manhattanLength() >= QApplication::startDragDistance() &&
                (e->buttons() & Qt::LeftButton))
                Start(global);
            if (FStarted)
                MoveTo(global);
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* e = static_cast<QMouseEvent*>(event);
            if (!FStarted) {
                End();  // a press and release without moving is a click
                return false;
            }
            Drop(e->globalPosition().toPoint(), e->modifiers());
            return true;
        }
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                End();
                return true;
            }
            return false;
        case QEvent::ApplicationDeactivate:
            End();
            return false;
        default:
            return false;
        }
    }

private:
    void Start(QPoint global)
    {
        FStarted = true;
        QApplication::setOverrideCursor(Qt::ForbiddenCursor);
        MoveTo(global);
    }

    TControl* ControlAt(QPoint global) const
    {
        QWidget* widget = QApplication::widgetAt(global);
        return widget ? TControl::FromWidget(widget, PlatformOnly()) : nullptr;
    }

    void MoveTo(QPoint global)
    {
        TControl* target = ControlAt(global);
        if (target != FTarget) {
            if (FTarget)
                AskTarget(global, dsDragLeave);
            FTarget = target;
            if (FTarget)
                AskTarget(global, dsDragEnter);
        } else if (FTarget) {
            AskTarget(global, dsDragMove);
        }
        if (!FTarget)
            FAccepted = false;
        Qt::CursorShape shape = !FAccepted ? Qt::ForbiddenCursor
                                : FSource->DragCursor() == crDragCopy ? Qt::DragCopyCursor
                                                                      : Qt::DragMoveCursor;
        QApplication::changeOverrideCursor(QCursor(shape));
    }

    void AskTarget(QPoint global, TDragState state)
    {
        QPoint local = FTarget->Widget(PlatformOnly())->mapFromGlobal(global);
        bool accept = false;
        RunReportingErrors([&] { FTarget->DragOver(FSource, local.x(), local.y(), state, accept); });
        FAccepted = accept;
    }

    void Drop(QPoint global, Qt::KeyboardModifiers modifiers)
    {
        MoveTo(global);
        TControl* target = FAccepted ? FTarget : nullptr;
        TControl* source = FSource;
        End();  // the drop may open windows and message boxes: the drag is over by then
        if (target) {
            QPoint local = target->Widget(PlatformOnly())->mapFromGlobal(global);
            RunReportingErrors([&] { target->DragDrop(source, local.x(), local.y()); });
        }
        TellPointerPosition(global, modifiers);
    }

    // The control under the pointer saw none of the movements of the drag: it learns where the pointer
    // is now, as it would from a movement, so that its current entry and preview follow at once.
    static void TellPointerPosition(QPoint global, Qt::KeyboardModifiers modifiers)
    {
        if (QApplication::activeModalWidget() || QApplication::activePopupWidget())
            return;  // the drop opened a window: the pointer is its business now
        QWidget* widget = QApplication::widgetAt(global);
        if (!widget || !widget->hasMouseTracking())
            return;
        QPointF local = widget->mapFromGlobal(QPointF(global));
        QPointF inWindow = widget->window()->mapFromGlobal(QPointF(global));
        QMouseEvent move(QEvent::MouseMove, local, inWindow, QPointF(global), Qt::NoButton, Qt::NoButton, modifiers);
        QApplication::sendEvent(widget, &move);
    }

    void End();

    TControl* FSource;
    TControl* FTarget = nullptr;
    QPoint FStart;
    bool FStarted = false;
    bool FAccepted = false;
};

DragSession*& Current()
{
    static DragSession* session = nullptr;
    return session;
}

void DragSession::End()
{
    qApp->removeEventFilter(this);
    if (FStarted) {
        QApplication::restoreOverrideCursor();
        FStarted = false;
    }
    if (Current() == this) {
        Current() = nullptr;
        deleteLater();
    }
}

}  // namespace

void TControl::BeginDrag(bool Immediate)
{
    if (Current())
        return;
    Current() = new DragSession(this, Immediate);
}

void TControl::LeaveDrag()
{
    if (Current() && Current()->Involves(this)) {
        delete Current();
        Current() = nullptr;
    }
}
