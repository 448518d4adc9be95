#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/widgets/Component.h"
#include "platform/widgets/ShiftState.h"

class PlatformOnly;
class QEvent;
class QWidget;
template <typename T>
class QPointer;
class TWinControl;
class TPopupMenu;

struct TPoint {
    int X = 0;
    int Y = 0;
};

enum TDragState { dsDragEnter, dsDragLeave, dsDragMove };

// The cursor shown while a drag is over a control that accepts it.
enum TDragCursor { crDrag, crDragCopy };

enum TAlign { alNone, alClient };

using TDragOverEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y, TDragState State, bool& Accept)>;
using TDragDropEvent = std::function<void(TObject* Sender, TObject* Source, int X, int Y)>;
using TMouseEvent = std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TObject* Sender, TShiftState Shift, int X, int Y)>;

// A visible control, shown by a Qt widget that it owns.
class TControl : public TComponent {
public:
    TControl(TComponent* AOwner, QWidget* widget);
    ~TControl() override;

    TWinControl* Parent() const { return FParent; }
    void SetParent(TWinControl* parent);

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int value);
    void SetTop(int value);
    void SetWidth(int value);
    void SetHeight(int value);
    void SetBounds(int left, int top, int width, int height);
    bool Visible() const;
    void SetVisible(bool visible);
    void Invalidate();
    void SetAlign(TAlign align);

    TPopupMenu* PopupMenu() const { return FPopupMenu; }
    void SetPopupMenu(TPopupMenu* menu);

    // Starts a drag from this control: at once, or once the pointer has moved the drag distance with the button held.
    void BeginDrag(bool Immediate);
    TDragCursor DragCursor() const { return FDragCursor; }
    void SetDragCursor(TDragCursor cursor) { FDragCursor = cursor; }
    // Notifications a drag gives to the control under the pointer.
    virtual void DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept);
    virtual void DragDrop(TObject* Source, int X, int Y);

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TDragOverEvent OnDragOver;
    TDragDropEvent OnDragDrop;

    bool SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context) override;

    // The widget behind the control, and the control behind a widget.
    QWidget* Widget(PlatformOnly) const;
    static TControl* FromWidget(QWidget* widget, PlatformOnly);

    // Mouse notifications; the default ones fire the matching On... event.
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Click();
    virtual void DblClick();

protected:
    // Events of the widget before the widget handles them; true when consumed.
    virtual bool WidgetEvent(QEvent* event);
    // The text of the control's caption in a layout; controls without one refuse it.
    virtual bool SetCaption(const std::string& caption);

private:
    // A control going away takes part in no drag any more.
    void LeaveDrag();

    friend class TWinControl;
    std::unique_ptr<QPointer<QWidget>> FWidget;  // a parent widget going first takes it along
    TWinControl* FParent = nullptr;
    TPopupMenu* FPopupMenu = nullptr;
    TDragCursor FDragCursor = crDrag;
    class EventFilter;
    EventFilter* FEventFilter;
    class AlignFilter;
    AlignFilter* FAlignFilter = nullptr;
};

// A control that holds other controls.
class TWinControl : public TControl {
public:
    using TControl::TControl;
    ~TWinControl() override;
    int ControlCount() const { return static_cast<int>(FControls.size()); }
    TControl* Controls(int index) const { return FControls.at(index); }
    void AdoptLayoutChild(TComponent& child) override;

private:
    friend class TControl;
    std::vector<TControl*> FControls;
};
