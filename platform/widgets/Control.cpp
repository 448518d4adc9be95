/*
 * Ties each TControl to a Qt widget held through a QPointer, so the control notices when a parent
 * widget has already deleted it. The widget carries a pointer back to its control as a dynamic
 * property, which FromWidget reads. It also carries an event filter that hands its events to
 * WidgetEvent under the error reporter. SetParent and the destructors keep the parent's FControls
 * list and the widget tree in step. Layout properties arrive through SetProperty and go to the
 * widget or up to TComponent.
 */
#include "platform/widgets/Control.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <algorithm>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/ErrorReport.h"
#include "platform/widgets/FontFaces.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Menus.h"

namespace {
// The dynamic property on the widget that holds the TControl pointer.
const char* const kControlProperty = "TControl";
}

// Hands the widget's events to the control first; exceptions stop here and are reported.
class TControl::EventFilter : public QObject {
public:
    explicit EventFilter(TControl& control) : FControl(control) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Events of any object other than the control's widget pass through untouched.
        if (watched != FControl.Widget(PlatformOnly()))
            return false;
        bool consumed = false;
        RunReportingErrors([&] { consumed = FControl.WidgetEvent(event); });
        return consumed;
    }

private:
    TControl& FControl;
};

// Keeps an alClient control covering its parent's client area.
class TControl::AlignFilter : public QObject {
public:
    explicit AlignFilter(QWidget& widget) : FWidget(widget) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Returning false lets the parent handle its own resize as usual; the child is only made
        // to follow it.
        if (event->type() == QEvent::Resize && watched == FWidget.parentWidget())
            FWidget.setGeometry(FWidget.parentWidget()->rect());
        return false;
    }

private:
    QWidget& FWidget;
};

// The control owns the widget and deletes it in its destructor, unless a parent widget has already
// done so.
TControl::TControl(TComponent* AOwner, QWidget* widget) : TComponent(AOwner), FWidget(std::make_unique<QPointer<QWidget>>(widget))
{
    (*FWidget)->setProperty(kControlProperty, QVariant::fromValue<void*>(this));
    // The filter has no QObject parent, so the destructor deletes it itself.
    FEventFilter = new EventFilter(*this);
    (*FWidget)->installEventFilter(FEventFilter);
}

TControl::~TControl()
{
    DestroyComponents();  // their widgets may lie inside this one
    // Leaves the parent's list before the widget goes, so the parent never keeps a pointer to a
    // destroyed child.
    if (FParent) {
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    LeaveDrag();
    delete FAlignFilter;
    // The QPointer is null when a parent widget was deleted first and took this one with it. Only
    // a living widget has its filter and property removed and is deleted here.
    if (*FWidget) {
        (*FWidget)->removeEventFilter(FEventFilter);
        (*FWidget)->setProperty(kControlProperty, QVariant());
        delete FWidget->data();
    }
    delete FEventFilter;
}

// The owned components go while the list of children still exists, for each removes itself from it;
// children owned elsewhere must not keep a pointer to this parent.
TWinControl::~TWinControl()
{
    DestroyComponents();
    for (TControl* child : FControls)
        child->FParent = nullptr;
}

QWidget* TControl::Widget(PlatformOnly) const
{
    return *FWidget;
}

TControl* TControl::FromWidget(QWidget* widget, PlatformOnly)
{
    // Walks up the widget tree, so an inner widget without the property maps to the nearest
    // control above it. nullptr comes back when none is found.
    for (; widget; widget = widget->parentWidget()) {
        QVariant v = widget->property(kControlProperty);
        if (v.isValid())
            return static_cast<TControl*>(v.value<void*>());
    }
    return nullptr;
}

void TControl::SetParent(TWinControl* parent)
{
    // Reparenting to the same parent returns early, leaving the widget and the list as they are.
    if (FParent == parent)
        return;
    if (FParent) {
        auto& siblings = FParent->FControls;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    FParent = parent;
    // QWidget::setParent hides the widget, so whether the program had hidden it explicitly is
    // noted first and restored after.
    bool hidden = (*FWidget)->isHidden() && (*FWidget)->testAttribute(Qt::WA_WState_ExplicitShowHide);
    (*FWidget)->setParent(parent ? parent->Widget(PlatformOnly()) : nullptr);
    if (parent) {
        // Appended at the end, so Controls keeps the order in which children were parented.
        parent->FControls.push_back(this);
        (*FWidget)->setVisible(!hidden);
    }
}

// A top-level window reports the position of its outer frame; a child reports its position inside
// its parent.
int TControl::Left() const { return (*FWidget)->isWindow() ? (*FWidget)->frameGeometry().x() : (*FWidget)->x(); }
int TControl::Top() const { return (*FWidget)->isWindow() ? (*FWidget)->frameGeometry().y() : (*FWidget)->y(); }
int TControl::Width() const { return (*FWidget)->width(); }
int TControl::Height() const { return (*FWidget)->height(); }
void TControl::SetLeft(int value) { (*FWidget)->move(value, Top()); }
void TControl::SetTop(int value) { (*FWidget)->move(Left(), value); }
// Negative sizes become zero.
void TControl::SetWidth(int value) { (*FWidget)->resize(std::max(0, value), Height()); }
void TControl::SetHeight(int value) { (*FWidget)->resize(Width(), std::max(0, value)); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    (*FWidget)->move(left, top);
    (*FWidget)->resize(std::max(0, width), std::max(0, height));
}

// Also true while the widget is unseen only because an ancestor is hidden, so a control in a form
// not yet shown keeps the Visible it was given.
bool TControl::Visible() const { return (*FWidget)->isVisible() || !(*FWidget)->isHidden(); }
void TControl::SetVisible(bool visible) { (*FWidget)->setVisible(visible); }
void TControl::Invalidate() { (*FWidget)->update(); }

void TControl::SetAlign(TAlign align)
{
    // Any earlier filter goes first, so a repeated call or a switch to alNone leaves no stale
    // resize hook.
    delete FAlignFilter;
    FAlignFilter = nullptr;
    // alClient takes effect only when the widget already has a parent; set before SetParent, it
    // installs nothing.
    if (align == alClient && (*FWidget)->parentWidget()) {
        FAlignFilter = new AlignFilter(**FWidget);
        (*FWidget)->parentWidget()->installEventFilter(FAlignFilter);
        (*FWidget)->setGeometry((*FWidget)->parentWidget()->rect());
    }
}

void TControl::SetPopupMenu(TPopupMenu* menu)
{
    FPopupMenu = menu;
    if (menu)
        menu->AttachShortCutsTo(*FWidget, PlatformOnly());
}

void TControl::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept)
{
    // Without an OnDragOver handler every drag is refused. With one, Accept starts true and the
    // handler may clear it.
    Accept = false;
    if (OnDragOver) {
        Accept = true;
        OnDragOver(this, Source, X, Y, State, Accept);
    }
}

void TControl::DragDrop(TObject* Source, int X, int Y)
{
    if (OnDragDrop)
        OnDragDrop(this, Source, X, Y);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    if (OnMouseDown)
        OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y)
{
    if (OnMouseMove)
        OnMouseMove(this, Shift, X, Y);
}

void TControl::Click()
{
    if (OnClick)
        OnClick(this);
}

void TControl::DblClick()
{
    if (OnDblClick)
        OnDblClick(this);
}

bool TControl::WidgetEvent(QEvent* event)
{
    // Consuming the event keeps the widget's own context menu from showing. The popup opens at the
    // global screen position.
    if (event->type() == QEvent::ContextMenu && FPopupMenu) {
        auto* e = static_cast<QContextMenuEvent*>(event);
        FPopupMenu->Popup(e->globalPos().x(), e->globalPos().y());
        return true;
    }
    return false;
}

// Controls without a caption refuse it, so SetProperty answers false for Caption.
bool TControl::SetCaption(const std::string&)
{
    return false;
}

bool TControl::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    if (name == "Left")
        SetLeft(value.Int());
    else if (name == "Top")
        SetTop(value.Int());
    else if (name == "Width")
        SetWidth(value.Int());
    else if (name == "Height")
        SetHeight(value.Int());
    else if (name == "Visible")
        SetVisible(value.Bool());
    else if (name == "Caption")
        return SetCaption(value.Text());
    else if (name == "Align")
        SetAlign(value.Text() == "alClient" ? alClient : alNone);
    else if (name == "Font.Height") {
        // Layout fonts are given by pixel height.
        QFont font = (*FWidget)->font();
        // A negative height counts by its size: -11 gives an 11-pixel font.
        font.setPixelSize(std::abs(value.Int()));
        (*FWidget)->setFont(font);
    } else if (name == "Font.Name") {
        // The face the layout was drawn with, or one as wide, so that its lines break where they were drawn
        // to; the desktop's sans-serif where neither is installed.
        QFont font = (*FWidget)->font();
        // Qt tries the families in list order: the named face, then FaceAsWideAs's face, then the
        // application's default family.
        font.setFamilies({QString::fromStdString(value.Text()), QString::fromStdString(FaceAsWideAs(value.Text())),
                          QApplication::font().family()});
        (*FWidget)->setFont(font);
    } else if (name == "Font.Charset" || name == "Font.Color" || name == "Font.Style" ||
               name == "ParentFont" || name == "TabOrder") {
        // The desktop's charset and colour apply; focus follows creation order, which the layouts keep
        // equal to their tab order.
    } else if (name == "PopupMenu")
        context.WhenCreated(value.Text(), [this](TComponent* c) { SetPopupMenu(dynamic_cast<TPopupMenu*>(c)); });
    else if (name.rfind("On", 0) == 0 && (name == "OnClick" || name == "OnDblClick"))
        (name == "OnClick" ? OnClick : OnDblClick) = context.Handler(value.Text());
    else
        return TComponent::SetProperty(name, value, context);
    // Every name handled above arrives here, the ignored Font, ParentFont and TabOrder names
    // included. Caption alone answers with SetCaption's result.
    return true;
}

void TWinControl::AdoptLayoutChild(TComponent& child)
{
    // A child that is not a TControl is accepted but gets no parent link.
    if (auto* control = dynamic_cast<TControl*>(&child))
        control->SetParent(this);
}
