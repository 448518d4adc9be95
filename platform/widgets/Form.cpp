/*
 * Implements a top-level window control: loading its layout and wiring named handlers, sizing,
 * border styles, showing modelessly or in a nested event loop, keyboard shortcuts, default and
 * cancel buttons, and moving the window by dragging an area the hit test calls the caption.
 * FormLayoutContext resolves names while a layout loads and defers references to components not
 * yet created until the whole layout exists; each component's Loaded runs after that. ShowModal,
 * SetModalResult and the Close event share FModalLoop to end a modal run.
 */
#include "platform/widgets/Form.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <functional>
#include <vector>

#include "platform/detail/KeySequenceOf.h"
#include "platform/detail/PlatformOnly.h"
#include "platform/graphics/PrintImage.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ShortCuts.h"

namespace {

class FormLayoutContext : public LayoutContext {
public:
    FormLayoutContext(TComponent& form, const std::map<std::string, TNotifyEvent>& handlers)
        : FForm(form), FHandlers(handlers) {}

    // Applies at once when the named component already exists; otherwise it waits for
    // ResolveDeferred, so a layout may refer to components declared later.
    void WhenCreated(const std::string& name, std::function<void(TComponent*)> apply) override
    {
        if (TComponent* c = Find(name))
            apply(c);
        else
            FDeferred.emplace_back(name, std::move(apply));
    }

    TNotifyEvent Handler(const std::string& name) override
    {
        auto it = FHandlers.find(name);
        // An unknown handler name fails the whole load with an exception naming the form.
        if (it == FHandlers.end())
            throw Exception("The layout of " + FForm.Name() + " names the unknown handler " + name);
        return it->second;
    }

    void ResolveDeferred()
    {
        for (auto& [name, apply] : FDeferred) {
            TComponent* c = Find(name);
            if (!c)
                throw Exception("The layout of " + FForm.Name() + " refers to the unknown component " + name);
            apply(c);
        }
    }

private:
    // The form's own name resolves to the form itself, ahead of its components.
    TComponent* Find(const std::string& name) { return name == FForm.Name() ? &FForm : FForm.FindComponent(name); }

    TComponent& FForm;
    const std::map<std::string, TNotifyEvent>& FHandlers;
    std::vector<std::pair<std::string, std::function<void(TComponent*)>>> FDeferred;
};

// Depth first, children before their owner, so a form's Loaded runs after that of everything it
// owns.
void CallLoaded(TComponent& component)
{
    for (int i = 0; i < component.ComponentCount(); ++i)
        CallLoaded(*component.Components(i));
    component.Loaded();
}

}  // namespace

TForm::TForm(TComponent* AOwner) : TWinControl(AOwner, new QWidget(nullptr, Qt::Window))
{
    // Closing then only hides the window, so the form can be shown again.
    Widget(PlatformOnly())->setAttribute(Qt::WA_DeleteOnClose, false);
    // Only the application's main form ends the program when it closes (TApplication::Run).
    Widget(PlatformOnly())->setAttribute(Qt::WA_QuitOnClose, false);
}

TForm::~TForm() = default;

void TForm::RegisterHandler(const std::string& name, TNotifyEvent handler)
{
    FHandlers[name] = std::move(handler);
}

void TForm::LoadFromLayout(const std::string& resourcePath)
{
    FormLayoutContext context(*this, FHandlers);
    LoadLayout(*this, ReadLayoutResource(resourcePath), context);
    // Runs after the whole layout, so deferred references find components declared later; any name
    // still missing throws.
    context.ResolveDeferred();
    CallLoaded(*this);
}

void TForm::SetCaptionText(const std::string& caption)
{
    FCaption = caption;
    Widget(PlatformOnly())->setWindowTitle(QString::fromStdString(caption));
}

bool TForm::SetCaption(const std::string& caption)
{
    SetCaptionText(caption);
    return true;
}

int TForm::ClientWidth() const { return Widget(PlatformOnly())->width(); }
int TForm::ClientHeight() const { return Widget(PlatformOnly())->height(); }

void TForm::SetClientWidth(int width)
{
    // A dialog's width is fixed as well as set, so the user cannot resize it.
    if (FBorderStyle == bsDialog)
        Widget(PlatformOnly())->setFixedWidth(width);
    Widget(PlatformOnly())->resize(std::max(0, width), Widget(PlatformOnly())->height());
}

void TForm::SetClientHeight(int height)
{
    if (FBorderStyle == bsDialog)
        Widget(PlatformOnly())->setFixedHeight(height);
    Widget(PlatformOnly())->resize(Widget(PlatformOnly())->width(), std::max(0, height));
}

void TForm::SetBorderStyle(TBorderStyle style)
{
    FBorderStyle = style;
    Qt::WindowFlags flags = Qt::Window;
    if (style == bsNone)
        flags |= Qt::FramelessWindowHint;
    else if (style == bsDialog)
        flags = Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    Widget(PlatformOnly())->setWindowFlags(flags);
    // Fixes a dialog at its current size; ClientWidth and ClientHeight set later fix it again at
    // their own values.
    if (style == bsDialog)
        Widget(PlatformOnly())->setFixedSize(Widget(PlatformOnly())->size());
}

void TForm::Center()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect area = screen->availableGeometry();
    // Centres within the available area: a 400x300 window on a 1920x1040 area at (0,0) goes to
    // (760,370).
    Widget(PlatformOnly())->move(area.x() + (area.width() - Widget(PlatformOnly())->width()) / 2,
                   area.y() + (area.height() - Widget(PlatformOnly())->height()) / 2);
}

void TForm::Show()
{
    if (FPosition == poScreenCenter)
        Center();
    Widget(PlatformOnly())->show();
    Widget(PlatformOnly())->raise();
    Widget(PlatformOnly())->activateWindow();
}

void TForm::Hide()
{
    Widget(PlatformOnly())->hide();
}

int TForm::ShowModal()
{
    // Reset so the value returned comes from this run only.
    FModalResult = mrNone;
    // The window the user came from takes the keyboard again afterwards; without a window manager
    // nobody else would give it back.
    QPointer<QWidget> previous = QApplication::activeWindow();
    Widget(PlatformOnly())->setWindowModality(Qt::ApplicationModal);
    Show();
    QEventLoop loop;
    // SetModalResult and the Close handler end this loop through FModalLoop; the window is hidden
    // and its modality dropped after the loop returns.
    FModalLoop = &loop;
    loop.exec(QEventLoop::DialogExec);
    FModalLoop = nullptr;
    Widget(PlatformOnly())->hide();
    Widget(PlatformOnly())->setWindowModality(Qt::NonModal);
    if (previous)
        previous->activateWindow();
    return FModalResult;
}

void TForm::SetModalResult(int result)
{
    FModalResult = result;
    // mrNone leaves the loop running; outside a modal run the result is only stored.
    if (result != mrNone && FModalLoop)
        FModalLoop->exit();
}

void TForm::Print()
{
    PrintImage(Widget(PlatformOnly())->grab().toImage(), FCaption);
}

void TForm::AddShortCut(int shortCut, TNotifyEvent handler)
{
    auto* action = new QAction(Widget(PlatformOnly()));
    action->setShortcut(KeySequenceOf(shortCut));
    // Fires while focus is anywhere in this window, not only on the form's own widget.
    action->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(action, &QAction::triggered, [this, handler = std::move(handler)] {
        RunReportingErrors([&] { handler(this); });
    });
    Widget(PlatformOnly())->addAction(action);
}

void TForm::WMNCHitTest(TMessage& Message)
{
    Message.Result = HTCLIENT;
}

bool TForm::HandleMouse(QEvent* event)
{
    auto* e = static_cast<QMouseEvent*>(event);
    QPoint global = e->globalPosition().toPoint();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        if (e->button() != Qt::LeftButton)
            return false;
        // A left press asks WMNCHitTest where it landed; only HTCAPTION starts a window move, and
        // the HTCLIENT answer given here lets the press through.
        TMessage message{WM_NCHITTEST, 0};
        WMNCHitTest(message);
        if (message.Result != HTCAPTION)
            return false;
        QWindow* window = Widget(PlatformOnly())->windowHandle();
        if (!window || !window->startSystemMove()) {
            // Without a window manager that moves windows, follow the pointer ourselves.
            FMovingByHand = true;
            // Offset from the frame's top-left: a press at (500,300) on a frame at (450,280) keeps
            // (50,20), so a move to (600,400) places the frame at (550,380).
            QPoint offset = global - Widget(PlatformOnly())->frameGeometry().topLeft();
            FMoveOffset = {offset.x(), offset.y()};
        }
        return true;
    }
    case QEvent::MouseMove:
        if (FMovingByHand && (e->buttons() & Qt::LeftButton)) {
            Widget(PlatformOnly())->move(global - QPoint(FMoveOffset.X, FMoveOffset.Y));
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (FMovingByHand) {
            FMovingByHand = false;
            return true;
        }
        return false;
    case QEvent::MouseButtonDblClick:
        if (e->button() == Qt::LeftButton) {
            DblClick();
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool TForm::WidgetEvent(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return HandleMouse(event);
    case QEvent::WindowActivate:
        if (OnActivate)
            OnActivate(this);
        return false;
    case QEvent::KeyPress: {
        int key = static_cast<QKeyEvent*>(event)->key();
        // Enter or Return clicks the default button and Escape the cancel button; with none
        // assigned, the key is not consumed.
        TControl* button = (key == Qt::Key_Return || key == Qt::Key_Enter) ? FDefaultButton
                           : key == Qt::Key_Escape                           ? FCancelButton
                                                                             : nullptr;
        if (!button)
            return false;
        button->Click();
        return true;
    }
    case QEvent::Close:
        // Closing a modal form ends its run with mrCancel instead of closing the window; ShowModal
        // then hides it.
        if (FModalLoop) {
            SetModalResult(mrCancel);
            static_cast<QCloseEvent*>(event)->ignore();
            return true;
        }
        return false;
    default:
        return TWinControl::WidgetEvent(event);
    }
}

bool TForm::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    // Unrecognised BorderStyle or Position text falls back to bsSizeable or poDesigned;
    // PixelsPerInch and TextHeight are accepted and ignored rather than passed to the base class.
    if (name == "ClientWidth")
        SetClientWidth(value.Int());
    else if (name == "ClientHeight")
        SetClientHeight(value.Int());
    else if (name == "BorderStyle")
        SetBorderStyle(value.Text() == "bsNone" ? bsNone : value.Text() == "bsDialog" ? bsDialog : bsSizeable);
    else if (name == "Position")
        SetPosition(value.Text() == "poScreenCenter" ? poScreenCenter : poDesigned);
    else if (name == "OnActivate")
        OnActivate = context.Handler(value.Text());
    else if (name == "PixelsPerInch" || name == "TextHeight") {
        // Layout sizes are pixels as they stand.
    } else
        return TWinControl::SetProperty(name, value, context);
    return true;
}
