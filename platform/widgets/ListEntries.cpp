/*
 * Keeps a list box's entries with a parallel vector of selection flags, plus the current entry and
 * the range anchor as indexes; Add, Delete, Clear and Sort update the flags and indexes together
 * with the entries so they stay aligned. A sorted list inserts each name at its place, except
 * during an update, where names are appended and the outermost EndUpdate sorts once. In
 * multi-selection mode the selection methods act on the flags; otherwise the current entry alone
 * is selected.
 */
#include "platform/widgets/ListEntries.h"

#include <algorithm>

#include "platform/runtime/Exceptions.h"
#include "platform/runtime/NaturalOrder.h"

void ListEntries::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

int ListEntries::IndexOf(const std::string& text) const
{
    const auto it = std::find(FItems.begin(), FItems.end(), text);
    return it == FItems.end() ? -1 : static_cast<int>(it - FItems.begin());
}

void ListEntries::Put(int index, const std::string& text)
{
    CheckIndex(index);
    FItems[index] = text;
}

int ListEntries::Add(const std::string& text)
{
    int index = Count();
    // upper_bound places a name after any that compare equal, so equal names keep the order they
    // came in: adding b to a, b, c gives index 2.
    if (FSorted && FUpdateCount == 0)
        index = static_cast<int>(std::upper_bound(FItems.begin(), FItems.end(), text, NaturalLess) - FItems.begin());
    FItems.insert(FItems.begin() + index, text);
    FSelected.insert(FSelected.begin() + index, 0);
    // Indexes at or past the insertion point shift by one; -1 never does.
    for (int* i : {&FItemIndex, &FAnchor})
        if (*i >= index)
            ++*i;
    return index;
}

void ListEntries::Delete(int index)
{
    CheckIndex(index);
    FItems.erase(FItems.begin() + index);
    FSelected.erase(FSelected.begin() + index);
    const int count = Count();
    // In multi-selection mode the caret past the deleted entry follows its entry, and a caret on
    // the deleted last entry moves to the new last, or to -1 when the list empties.
    if (FMultiSelect) {
        if (FItemIndex > index || FItemIndex >= count)
            --FItemIndex;
    } else if (FItemIndex == index) {
        FItemIndex = -1;  // the selected entry went: nothing is selected
    } else if (FItemIndex > index) {
        --FItemIndex;
    }
    if (FAnchor >= index)
        FAnchor = std::min(FAnchor, count - 1);
}

void ListEntries::Clear()
{
    FItems.clear();
    FSelected.clear();
    FItemIndex = FAnchor = -1;
}

bool ListEntries::EndUpdate()
{
    // An EndUpdate without an update is ignored; nested updates sort only when the outermost ends,
    // so two BeginUpdates need two EndUpdates.
    if (FUpdateCount == 0 || --FUpdateCount > 0)
        return false;
    if (FSorted)
        Sort();
    return true;
}

void ListEntries::SetSorted(bool sorted)
{
    if (sorted == FSorted)
        return;
    FSorted = sorted;
    if (sorted)
        Sort();
}

void ListEntries::Sort()
{
    // Keys made once per name: a folder of 100,000 photos would otherwise decode and fold each name
    // some 17 times over. Equal names keep their order.
    struct Entry {
        std::string key;
        int index;
    };
    std::vector<Entry> entries(FItems.size());
    for (int i = 0; i < Count(); ++i)
        entries[i] = {NaturalSortKey(FItems[i]), i};
    // Ties on the key fall to the raw bytes and then to the old position, which gives std::sort a
    // strict order.
    std::sort(entries.begin(), entries.end(), [this](const Entry& a, const Entry& b) {
        if (const int byKey = a.key.compare(b.key))
            return byKey < 0;
        if (const int byBytes = FItems[a.index].compare(FItems[b.index]))
            return byBytes < 0;
        return a.index < b.index;
    });
    std::vector<std::string> items(FItems.size());
    std::vector<char> selected(FItems.size());
    int itemIndex = -1, anchor = -1;
    // Moves each entry and its flag to its new place and notes where the caret and anchor went:
    // with b, a and the caret on 0, the caret lands on 1.
    for (int to = 0; to < static_cast<int>(entries.size()); ++to) {
        const int from = entries[to].index;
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
}

void ListEntries::SetItemIndex(int index)
{
    FItemIndex = index < -1 || index >= Count() ? -1 : index;
}

void ListEntries::SetMultiSelect(bool multiSelect)
{
    if (multiSelect == FMultiSelect)
        return;
    FMultiSelect = multiSelect;
    // The flags are cleared on either switch, and the anchor starts at the current entry so a
    // first Shift-move widens from there.
    std::fill(FSelected.begin(), FSelected.end(), 0);
    FAnchor = FItemIndex;
}

bool ListEntries::Selected(int index) const
{
    CheckIndex(index);
    return FMultiSelect ? FSelected[index] != 0 : index == FItemIndex;
}

void ListEntries::SetSelected(int index, bool selected)
{
    CheckIndex(index);
    if (FMultiSelect)
        FSelected[index] = selected;
    else if (selected)
        FItemIndex = index;
    else if (FItemIndex == index)
        FItemIndex = -1;
}

int ListEntries::SelCount() const
{
    if (!FMultiSelect)
        return -1;
    return static_cast<int>(std::count(FSelected.begin(), FSelected.end(), 1));
}

ListEntries::Selection ListEntries::SelectionNow() const
{
    // In multi-selection mode the caret is left out, so moving it alone does not count as a
    // selection change.
    if (FMultiSelect)
        return {FSelected, -1};
    return {{}, FItemIndex};
}

void ListEntries::SelectOnly(int index)
{
    std::fill(FSelected.begin(), FSelected.end(), 0);
    if (index >= 0)
        FSelected[index] = 1;
}

void ListEntries::SelectRange(int from, int to, bool keepOthers)
{
    if (!keepOthers)
        std::fill(FSelected.begin(), FSelected.end(), 0);
    // With no anchor the range is the target alone; otherwise it covers both ends in either order:
    // anchor 5 and target 2 select 2 to 5.
    if (from < 0)
        from = to;
    for (int i = std::min(from, to); i <= std::max(from, to); ++i)
        FSelected[i] = 1;
}

void ListEntries::SelectByPress(int index, bool shift, bool ctrl)
{
    if (shift)
        SelectRange(FAnchor, index, ctrl);
    else if (ctrl)
        FSelected[index] = !FSelected[index];
    else
        SelectOnly(index);
    if (!shift)
        FAnchor = index;
}

void ListEntries::MoveCaret(int target, bool shift, bool ctrl)
{
    FItemIndex = target;
    if (!FMultiSelect)
        return;
    if (shift) {
        SelectRange(FAnchor, target, false);
    } else if (!ctrl) {
        SelectOnly(target);
        FAnchor = target;
    }
}

void ListEntries::SelectForMenu(int index)
{
    // The menu that opens acts on what is highlighted: an entry outside the selection becomes the
    // selection, as on every desktop, rather than leaving the highlight on other names.
    if (FMultiSelect && !FSelected[index]) {
        SelectOnly(index);
        FAnchor = index;
    }
    // The caret moves to the entry in either mode, which in single-selection mode selects it.
    FItemIndex = index;
}

void ListEntries::ToggleCurrent()
{
    if (FMultiSelect && FItemIndex >= 0)
        FSelected[FItemIndex] = !FSelected[FItemIndex];
}
