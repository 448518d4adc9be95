/*
 * A list box whose entries live in FItems, with FSelected as a parallel vector of flags. TStrings
 * edits those vectors through its owner, and each visible change ends in Changed, which updates
 * the view's scroll range. In single selection FItemIndex is the selection; in multi-selection it
 * is only the caret, FAnchor is the fixed end of Shift ranges, and FSelected holds the selection.
 * Mouse, key and text input arrive through the User* methods, and Click fires only when the
 * selection actually changed. A press on an entry that is already selected is held in
 * FPendingPress until the release, so that a drag can start from the selection as it stands.
 */
#include "platform/ListBox.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/Exceptions.h"
#include "platform/Layout.h"
#include "platform/ListBoxView.h"
#include "platform/NaturalOrder.h"

namespace {
// Relies on the widget being the ListBoxView that ViewFactory made in the constructor.
ListBoxView& ViewOf(const TListBox& list)
{
    return *static_cast<ListBoxView*>(list.Widget());
}

// The view's constructor needs the list box; the control's constructor needs the view.
class ViewFactory {
public:
    // This runs while the TWinControl base is being built, so the TListBox members are not
    // constructed yet; the view can take the reference but must not read through it here.
    static QWidget* Make(TListBox* owner) { return new ListBoxView(*owner); }
};
}

// ---- entries ----

int TStrings::Count() const
{
    return static_cast<int>(FOwner.FItems.size());
}

// An index outside 0..Count()-1 raises EListError before any access.
const std::string& TStrings::operator[](int index) const
{
    FOwner.CheckIndex(index);
    return FOwner.FItems[index];
}

// The text is replaced in place, even in a sorted list, and the entry's selection flag stays as it
// was.
void TStrings::Put(int index, const std::string& text)
{
    FOwner.CheckIndex(index);
    FOwner.FItems[index] = text;
    FOwner.Changed();
}

// In a sorted list outside an update, upper_bound places the new text after any equal names: with
// {"a2","a10"}, adding "a3" lands at index 1. During an update the text is appended, and EndUpdate
// sorts the list.
int TStrings::Add(const std::string& text)
{
    auto& items = FOwner.FItems;
    int index = Count();
    if (FOwner.FSorted && FOwner.FUpdateCount == 0)
        index = static_cast<int>(std::upper_bound(items.begin(), items.end(), text, NaturalLess) - items.begin());
    items.insert(items.begin() + index, text);
    // The flag vector must stay the same length and order as the entries.
    FOwner.FSelected.insert(FOwner.FSelected.begin() + index, 0);
    // The caret and the anchor stay on their entries. A value of -1 never counts as at or after an
    // insertion point, so it stays -1.
    for (int* i : {&FOwner.FItemIndex, &FOwner.FAnchor})
        if (*i >= index)
            ++*i;
    // A held press names an index that may now belong to another entry, so it is dropped.
    FOwner.FPendingPress = -1;
    if (FOwner.FUpdateCount == 0)
        FOwner.Changed();
    return index;
}

void TStrings::Delete(int index)
{
    FOwner.CheckIndex(index);
    FOwner.FItems.erase(FOwner.FItems.begin() + index);
    FOwner.FSelected.erase(FOwner.FSelected.begin() + index);
    int count = Count();
    // In multi-selection the caret follows its entry, or steps back when it fell off the end: with
    // 5 entries, caret 4, deleting 4 leaves the caret at 3. A caret on the deleted entry otherwise
    // stays at that index, which now names the next entry.
    if (FOwner.FMultiSelect) {
        if (FOwner.FItemIndex > index || FOwner.FItemIndex >= count)
            --FOwner.FItemIndex;
    } else if (FOwner.FItemIndex == index) {
        FOwner.FItemIndex = -1;  // the selected entry went: nothing is selected
    } else if (FOwner.FItemIndex > index) {
        --FOwner.FItemIndex;
    }
    // The anchor is clamped to the last entry, not shifted; when no entry is left it becomes -1.
    if (FOwner.FAnchor >= index)
        FOwner.FAnchor = std::min(FOwner.FAnchor, count - 1);
    FOwner.FPendingPress = -1;
    FOwner.Changed();
}

void TStrings::Clear()
{
    FOwner.Clear();
}

// This is an exact byte match, not natural order, and returns the first match or -1.
int TStrings::IndexOf(const std::string& text) const
{
    const auto& items = FOwner.FItems;
    auto it = std::find(items.begin(), items.end(), text);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TStrings::BeginUpdate()
{
    ++FOwner.FUpdateCount;
}

// An unmatched EndUpdate is ignored. Only the outermost one acts, and it always ends in Changed,
// through SortItems or directly, because Add calls nothing during an update.
void TStrings::EndUpdate()
{
    if (FOwner.FUpdateCount == 0 || --FOwner.FUpdateCount > 0)
        return;
    if (FOwner.FSorted)
        FOwner.SortItems();
    else
        FOwner.Changed();
}

// ---- the list box ----

TListBox::TListBox(TComponent* AOwner) : TWinControl(AOwner, ViewFactory::Make(this))
{
}

void TListBox::CheckIndex(int index) const
{
    if (index < 0 || index >= static_cast<int>(FItems.size()))
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

void TListBox::Changed()
{
    ViewOf(*this).UpdateScrollRange();
}

void TListBox::SortItems()
{
    // Keys made once per name: a folder of 100,000 photos would otherwise decode and fold each name
    // some 17 times over. Equal names keep their order.
    struct Entry {
        std::string key;
        int index;
    };
    std::vector<Entry> entries(FItems.size());
    for (int i = 0; i < static_cast<int>(FItems.size()); ++i)
        entries[i] = {NaturalSortKey(FItems[i]), i};
    // Natural key first, then raw bytes, then the old position, so the order is the same every
    // time, even for names with equal keys.
    std::sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
        if (const int byKey = a.key.compare(b.key))
            return byKey < 0;
        if (const int byBytes = FItems[a.index].compare(FItems[b.index]))
            return byBytes < 0;
        return a.index < b.index;
    });
    std::vector<int> order(entries.size());
    for (std::size_t to = 0; to < entries.size(); ++to)
        order[to] = entries[to].index;
    // The permutation carries each entry's flag to its new place and re-points the caret and the
    // anchor; a -1 matches no entry and stays -1.
    std::vector<std::string> items(FItems.size());
    std::vector<char> selected(FItems.size());
    int itemIndex = -1, anchor = -1;
    for (int to = 0; to < static_cast<int>(order.size()); ++to) {
        int from = order[to];
        items[to] = std::move(FItems[from]);
        selected[to] = FSelected[from];
        if (from == FItemIndex)
            itemIndex = to;
        if (from == FAnchor)
            anchor = to;
    }
    FItems = std::move(items);
    FSelected = std::move(selected);
    FItemIndex = itemIndex;
    FAnchor = anchor;
    Changed();
}

void TListBox::Clear()
{
    FItems.clear();
    FSelected.clear();
    FItemIndex = FAnchor = FPendingPress = -1;
    // The view goes back to the top, so an empty list shows no stale scroll position.
    ViewOf(*this).verticalScrollBar()->setValue(0);
    Changed();
}

void TListBox::SetItemIndex(int index)
{
    // Out-of-range values clear the caret, and the caret is scrolled into view afterwards.
    SetItemIndexUnderPointer(index);
    ShowItem(FItemIndex);
}

void TListBox::SetItemIndexUnderPointer(int index)
{
    // Anything outside -1..Count()-1 clears the selection: with 5 entries, 7 becomes -1.
    if (index < -1 || index >= static_cast<int>(FItems.size()))
        index = -1;
    FItemIndex = index;  // in multi-selection mode only the caret: the anchor of Shift-clicks stays
    ViewOf(*this).viewport()->update();
}

bool TListBox::Selected(int index) const
{
    CheckIndex(index);
    // In single selection, only the entry at FItemIndex counts as selected.
    return FMultiSelect ? FSelected[index] != 0 : index == FItemIndex;
}

void TListBox::SetSelected(int index, bool selected)
{
    CheckIndex(index);
    // In single selection, deselecting clears FItemIndex only when it names this entry.
    if (FMultiSelect)
        FSelected[index] = selected;
    else if (selected)
        FItemIndex = index;
    else if (FItemIndex == index)
        FItemIndex = -1;
    ViewOf(*this).viewport()->update();
}

int TListBox::SelCount() const
{
    // Returns -1 in single selection, where FSelected is not used.
    if (!FMultiSelect)
        return -1;
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), 1));
}

void TListBox::SetMultiSelect(bool multiSelect)
{
    if (multiSelect == FMultiSelect)
        return;
    FMultiSelect = multiSelect;
    // Switching mode in either direction discards the flags, and the caret becomes the anchor.
    std::fill(FSelected.begin(), FSelected.end(), 0);
    FAnchor = FItemIndex;
    FPendingPress = -1;
    ViewOf(*this).viewport()->update();
}

void TListBox::SetSorted(bool sorted)
{
    if (sorted == FSorted)
        return;
    FSorted = sorted;
    // Turning sorting off keeps the current order.
    if (sorted)
        SortItems();
}

void TListBox::SetItemHeight(int height)
{
    // The height is at least 1, so the division in ItemAtPos is never by zero.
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
    int count = static_cast<int>(FItems.size());
    if (Pos.X < 0 || Pos.Y < 0 || Pos.X >= viewport->width() || Pos.Y >= viewport->height())
        return -1;
    // Rows count from the top index: with top 10, height 20 and y 45, the entry is 12. Below the
    // last entry the result is Count(), or -1 when Existing is set.
    int index = TopIndex() + Pos.Y / FItemHeight;
    if (index < count)
        return index;
    return Existing ? -1 : count;
}

void TListBox::ShowItem(int index)
{
    if (index < 0)
        return;
    ListBoxView& view = ViewOf(*this);
    int top = TopIndex();
    // The view scrolls as little as possible: with 8 rows visible, top 0 and index 10, the new top
    // is 3.
    if (index < top)
        SetTopIndex(index);
    else if (index >= top + view.RowsVisible())
        SetTopIndex(index - view.RowsVisible() + 1);
}

void TListBox::SelectOnly(int index)
{
    std::fill(FSelected.begin(), FSelected.end(), 0);
    if (index >= 0)
        FSelected[index] = 1;
}

void TListBox::SelectRange(int from, int to, bool keepOthers)
{
    if (!keepOthers)
        std::fill(FSelected.begin(), FSelected.end(), 0);
    // With no anchor the range is just the target. Both ends are included, in either direction.
    if (from < 0)
        from = to;
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        FSelected[i] = 1;
}

void TListBox::SelectByPress(int index, TShiftState shift)
{
    // Shift selects the range from the anchor, adding to the selection only with Ctrl; Ctrl alone
    // toggles one entry. The anchor moves unless Shift was held.
    if (shift.Contains(ssShift))
        SelectRange(FAnchor, index, shift.Contains(ssCtrl));
    else if (shift.Contains(ssCtrl))
        FSelected[index] = !FSelected[index];
    else
        SelectOnly(index);
    if (!shift.Contains(ssShift))
        FAnchor = index;
}

void TListBox::UserPress(TMouseButton button, TShiftState shift, int x, int y, bool doubleClick)
{
    // Pressing focuses the list. Click fires only when the selection changed, DblClick on every
    // double click, and MouseDown always, even off the entries.
    Widget()->setFocus(Qt::MouseFocusReason);
    FPendingPress = -1;  // a drag may have taken the release of the press before
    int index = ItemAtPos({x, y}, true);
    bool changed = false;
    if (button == mbLeft && index >= 0) {
        if (!FMultiSelect) {
            changed = index != FItemIndex;
            FItemIndex = index;
        } else {
            std::vector<char> before = FSelected;
            if (FSelected[index] && !doubleClick) {
                // The press may start dragging the selection the user sees, whatever keys are held: Shift
                // and Alt then choose copy or move, and must not first widen or narrow the selection.
                FPendingPress = index;
                FPendingPressShift = shift;
            } else {
                SelectByPress(index, shift);
            }
            // The caret moves at once, even when the selection change waits for the release.
            FItemIndex = index;
            changed = before != FSelected;
        }
        ViewOf(*this).viewport()->update();
    } else if (button == mbRight && index >= 0 && FMultiSelect) {
        // The menu that opens acts on what is highlighted: an entry outside the selection becomes the
        // selection, as on every desktop, rather than leaving the highlight on other names.
        std::vector<char> before = FSelected;
        if (!FSelected[index]) {
            SelectOnly(index);
            FAnchor = index;
        }
        FItemIndex = index;
        changed = before != FSelected;
        ViewOf(*this).viewport()->update();
    }
    if (changed)
        Click();
    if (doubleClick)
        DblClick();
    MouseDown(button, shift, x, y);
}

void TListBox::UserRelease(int, int)
{
    // The held press is applied with the keys held at press time. It is dropped if the entry is
    // gone or the list left multi-selection meanwhile.
    int index = std::exchange(FPendingPress, -1);
    if (index < 0 || index >= static_cast<int>(FItems.size()) || !FMultiSelect)
        return;
    std::vector<char> before = FSelected;
    SelectByPress(index, FPendingPressShift);
    ViewOf(*this).viewport()->update();
    if (before != FSelected)
        Click();
}

void TListBox::UserMove(TShiftState shift, int x, int y)
{
    MouseMove(shift, x, y);
}

void TListBox::UserKey(int qtKey, TShiftState shift)
{
    int count = static_cast<int>(FItems.size());
    if (count == 0)
        return;
    int page = ViewOf(*this).RowsVisible();
    int current = FItemIndex;
    int target = current;
    switch (qtKey) {
    case Qt::Key_Up: target = current - 1; break;
    case Qt::Key_Down: target = current + 1; break;
    // A page moves one row less than is visible, so one row stays in view: with 10 rows, caret 15
    // goes up to 6.
    case Qt::Key_PageUp: target = current - page + 1; break;
    case Qt::Key_PageDown: target = current + page - 1; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = count - 1; break;
    case Qt::Key_Space:
        // Space toggles the caret's entry and fires Click unconditionally; in single selection it
        // does nothing.
        if (FMultiSelect && current >= 0) {
            FSelected[current] = !FSelected[current];
            ViewOf(*this).viewport()->update();
            Click();
        }
        return;
    }
    // With no caret yet, any movement key lands on the first entry.
    target = std::clamp(target, 0, count - 1);
    if (current < 0)
        target = 0;
    MoveCaretByKey(target, shift);
}

void TListBox::UserText(const std::string& text)
{
    // A found entry is taken as a plain key press, so in multi-selection it becomes the only
    // selected entry.
    const int found = FindTyped(FItems, FTypeAhead.Type(text), FItemIndex);
    if (found >= 0)
        MoveCaretByKey(found, {});
}

void TListBox::MoveCaretByKey(int target, TShiftState shift)
{
    std::vector<char> before = FSelected;
    int beforeIndex = FItemIndex;
    FItemIndex = target;
    if (FMultiSelect) {
        // Shift replaces the selection with the anchor-to-target range; Ctrl moves only the caret;
        // a plain move selects the target alone and makes it the anchor.
        if (shift.Contains(ssShift))
            SelectRange(FAnchor, target, false);
        else if (!shift.Contains(ssCtrl)) {
            SelectOnly(target);
            FAnchor = target;
        }
    }
    ShowItem(target);
    ViewOf(*this).viewport()->update();
    // In multi-selection only a change of flags counts; in single selection only a change of
    // caret.
    bool changed = FMultiSelect ? before != FSelected : beforeIndex != FItemIndex;
    if (changed)
        Click();
}

bool TListBox::SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context)
{
    // Names that are handled here return true; all other names go to the base control.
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
