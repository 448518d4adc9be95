/*
 * Joins a list box's entries, kept in FEntries, to its ListBoxView. TStrings edits FEntries for
 * its owner and then calls Changed to refresh the scroll range. The view passes input to the User
 * methods. These route every selection change through UserSelects, which repaints and fires Click
 * only when the selection really changed. In multi-select, FPendingPress holds a press on an
 * already selected entry until release, so a drag can start from the selection as it is. The
 * vertical scroll bar's value is the top row index.
 */
#include "platform/widgets/ListBox.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/ListBoxView.h"

namespace {
ListBoxView& ViewOf(const TListBox& list)
{
    // The widget is always a ListBoxView, since the constructor creates it through ViewFactory.
    return *static_cast<ListBoxView*>(list.Widget(PlatformOnly()));
}

// The view's constructor needs the list box; the control's constructor needs the view.
class ViewFactory {
public:
    static QWidget* Make(TListBox* owner) { return new ListBoxView(*owner); }
};
}

// ---- entries ----

int TStrings::Count() const
{
    return FOwner.FEntries.Count();
}

const std::string& TStrings::operator[](int index) const
{
    // The index is checked before the entry is read.
    FOwner.FEntries.CheckIndex(index);
    return FOwner.FEntries.Item(index);
}

void TStrings::Put(int index, const std::string& text)
{
    // Unlike Add and Delete, replacing an entry's text keeps FPendingPress.
    FOwner.FEntries.Put(index, text);
    FOwner.Changed();
}

int TStrings::Add(const std::string& text)
{
    const int index = FOwner.FEntries.Add(text);
    // An added entry may shift the indexes, so a pending press could point at another entry.
    FOwner.FPendingPress = -1;
    // While updating, Changed waits for EndUpdate.
    if (!FOwner.FEntries.Updating())
        FOwner.Changed();
    return index;
}

void TStrings::Delete(int index)
{
    FOwner.FEntries.Delete(index);
    FOwner.FPendingPress = -1;
    FOwner.Changed();
}

void TStrings::Clear()
{
    FOwner.Clear();
}

int TStrings::IndexOf(const std::string& text) const
{
    return FOwner.FEntries.IndexOf(text);
}

void TStrings::BeginUpdate()
{
    FOwner.FEntries.BeginUpdate();
}

void TStrings::EndUpdate()
{
    // Changed runs only when FEntries.EndUpdate returns true.
    if (FOwner.FEntries.EndUpdate())
        FOwner.Changed();
}

// ---- the list box ----

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner, ViewFactory::Make(this))
{
}

void TListBox::Changed()
{
    ViewOf(*this).UpdateScrollRange();
}

template <class Change>
void TListBox::UserSelects(Change change)
{
    // A snapshot of the selection: Click fires only if the change altered it, so pressing an entry
    // already selected fires no Click.
    const ListEntries::Selection before = FEntries.SelectionNow();
    change();
    ViewOf(*this).viewport()->update();
    if (FEntries.SelectionNow() != before)
        Click();
}

void TListBox::Clear()
{
    FEntries.Clear();
    FPendingPress = -1;
    // Scrolled to the top before Changed recomputes the range for the empty list.
    ViewOf(*this).verticalScrollBar()->setValue(0);
    Changed();
}

void TListBox::SetItemIndex(int index)
{
    // Reads ItemIndex back rather than using index, and ShowItem ignores a negative one; the
    // pointer variant does not scroll, so the list stays still under the pointer.
    SetItemIndexUnderPointer(index);
    ShowItem(FEntries.ItemIndex());
}

void TListBox::SetItemIndexUnderPointer(int index)
{
    FEntries.SetItemIndex(index);  // in multi-selection mode only the caret: the anchor of Shift-clicks stays
    ViewOf(*this).viewport()->update();
}

bool TListBox::Selected(int index) const
{
    return FEntries.Selected(index);
}

void TListBox::SetSelected(int index, bool selected)
{
    FEntries.SetSelected(index, selected);
    ViewOf(*this).viewport()->update();
}

int TListBox::SelCount() const
{
    return FEntries.SelCount();
}

void TListBox::SetMultiSelect(bool multiSelect)
{
    if (multiSelect == FEntries.MultiSelect())
        return;
    FEntries.SetMultiSelect(multiSelect);
    FPendingPress = -1;
    ViewOf(*this).viewport()->update();
}

void TListBox::SetSorted(bool sorted)
{
    if (sorted == FEntries.Sorted())
        return;
    FEntries.SetSorted(sorted);
    Changed();
}

void TListBox::SetItemHeight(int height)
{
    // At least 1 because ItemAtPos divides by it.
    FItemHeight = std::max(1, height);
    Changed();
}

int TListBox::TopIndex() const
{
    return ViewOf(*this).verticalScrollBar()->value();
}

void TListBox::SetTopIndex(int index)
{
    ViewOf(*this).verticalScrollBar()->setValue(index);
}

int TListBox::ItemAtPos(TPoint Pos, bool Existing) const
{
    QWidget* viewport = ViewOf(*this).viewport();
    const int count = FEntries.Count();
    if (Pos.X < 0 || Pos.Y < 0 || Pos.X >= viewport->width() || Pos.Y >= viewport->height())
        return -1;
    // E.g. top 5, ItemHeight 16, Y 40 gives entry 5 + 2 = 7.
    int index = TopIndex() + Pos.Y / FItemHeight;
    if (index < count)
        return index;
    // Past the last entry: -1 when only existing entries count, else Count, the position after the
    // last entry.
    return Existing ? -1 : count;
}

void TListBox::ShowItem(int index)
{
    if (index < 0)
        return;
    ListBoxView& view = ViewOf(*this);
    int top = TopIndex();
    // Scrolls the least: an entry above the view goes to the top row, one below becomes the last
    // visible row. With 10 rows, index 25 and top 10, the top becomes 16.
    if (index < top)
        SetTopIndex(index);
    else if (index >= top + view.RowsVisible())
        SetTopIndex(index - view.RowsVisible() + 1);
}

void TListBox::UserPress(TMouseButton button, TShiftState shift, int x, int y, bool doubleClick)
{
    Widget(PlatformOnly())->setFocus(Qt::MouseFocusReason);
    FPendingPress = -1;  // a drag may have taken the release of the press before
    const int index = ItemAtPos({x, y}, true);
    // The caret moves to any entry pressed with the left button; in single-select that alone is
    // the change.
    if (button == mbLeft && index >= 0) {
        UserSelects([&] {
            if (FEntries.MultiSelect() && FEntries.Selected(index) && !doubleClick) {
                // The press may start dragging the selection the user sees, whatever keys are held: Shift
                // and Alt then choose copy or move, and must not first widen or narrow the selection.
                FPendingPress = index;
                FPendingPressShift = shift;
            } else if (FEntries.MultiSelect()) {
                FEntries.SelectByPress(index, shift.Contains(ssShift), shift.Contains(ssCtrl));
            }
            FEntries.SetItemIndex(index);
        });
    } else if (button == mbRight && index >= 0 && FEntries.MultiSelect()) {
        // A right press selects for the context menu only in multi-select.
        UserSelects([&] { FEntries.SelectForMenu(index); });
    }
    // DblClick comes before MouseDown, and MouseDown runs for every press, on an entry or not.
    if (doubleClick)
        DblClick();
    MouseDown(button, shift, x, y);
}

void TListBox::UserRelease(int, int)
{
    // Cleared whatever follows; the entry may have been deleted, or the mode changed, since the
    // press.
    const int index = std::exchange(FPendingPress, -1);
    if (index < 0 || index >= FEntries.Count() || !FEntries.MultiSelect())
        return;
    UserSelects([&] {
        // The keys held at the press decide, not those at the release.
        FEntries.SelectByPress(index, FPendingPressShift.Contains(ssShift), FPendingPressShift.Contains(ssCtrl));
    });
}

void TListBox::UserMove(TShiftState shift, int x, int y)
{
    MouseMove(shift, x, y);
}

void TListBox::UserCaretKey(CaretKey key, TShiftState shift)
{
    const int count = FEntries.Count();
    if (count == 0)
        return;
    const int page = ViewOf(*this).RowsVisible();
    const int current = FEntries.ItemIndex();
    int target = current;
    switch (key) {
    case CaretKey::Up: target = current - 1; break;
    case CaretKey::Down: target = current + 1; break;
    // A page moves by one row less than the rows visible: with 10 rows, PageDown from 20 goes to
    // 29.
    case CaretKey::PageUp: target = current - page + 1; break;
    case CaretKey::PageDown: target = current + page - 1; break;
    case CaretKey::Home: target = 0; break;
    case CaretKey::End: target = count - 1; break;
    // Space toggles the caret's entry and moves nothing.
    case CaretKey::Space: UserSelects([&] { FEntries.ToggleCurrent(); }); return;
    }
    target = std::clamp(target, 0, count - 1);
    // With no caret, every key starts at the first entry.
    if (current < 0)
        target = 0;
    MoveCaretByKey(target, shift);
}

void TListBox::UserText(const std::string& text)
{
    const int found = FindTyped(FEntries.Items(), FTypeAhead.Type(text), FEntries.ItemIndex());
    // The search starts from the caret; a match moves the caret with no modifiers, and no match
    // leaves everything as it was.
    if (found >= 0)
        MoveCaretByKey(found, {});
}

void TListBox::MoveCaretByKey(int target, TShiftState shift)
{
    UserSelects([&] {
        FEntries.MoveCaret(target, shift.Contains(ssShift), shift.Contains(ssCtrl));
        // Scrolling happens inside the change, before UserSelects repaints.
        ShowItem(target);
    });
}

bool TListBox::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    if (name == "ItemHeight")
        SetItemHeight(value.Int());
    else if (name == "MultiSelect")
        SetMultiSelect(value.Bool());
    else if (name == "Sorted")
        SetSorted(value.Bool());
    else
        return TWinControl::SetProperty(name, value, context);
    return true;
}
