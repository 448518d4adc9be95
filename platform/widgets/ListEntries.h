#pragma once
#include <string>
#include <vector>

// What a list box holds, apart from how it is drawn: its entries, which of them are selected, the
// current entry and the anchor of range selections. In single-selection mode the current entry is the
// selected one; in multi-selection mode it is only the caret.
class ListEntries {
public:
    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError when there is no entry at index.
    void CheckIndex(int index) const;
    const std::string& Item(int index) const { return FItems[index]; }
    const std::vector<std::string>& Items() const { return FItems; }
    int IndexOf(const std::string& text) const;

    void Put(int index, const std::string& text);
    // Where a sorted list keeps it in order, unless an update is under way; returns the index it took.
    int Add(const std::string& text);
    void Delete(int index);
    void Clear();
    void BeginUpdate() { ++FUpdateCount; }
    bool Updating() const { return FUpdateCount > 0; }
    // True when the last update ended (a sorted list is then sorted once).
    bool EndUpdate();
    bool Sorted() const { return FSorted; }
    void SetSorted(bool sorted);

    int ItemIndex() const { return FItemIndex; }
    // -1 for an index out of range. In multi-selection mode the anchor of Shift-clicks stays.
    void SetItemIndex(int index);
    bool MultiSelect() const { return FMultiSelect; }
    // Clears the selection.
    void SetMultiSelect(bool multiSelect);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;

    // What the user sees selected: the flags in multi-selection mode, the current entry otherwise.
    // When the user changes it, the list box tells.
    struct Selection {
        std::vector<char> selected;
        int itemIndex = -1;
        bool operator==(const Selection&) const = default;
    };
    Selection SelectionNow() const;

    // The user's ways of selecting in multi-selection mode, as desktop lists have them: a press (Shift
    // widens from the anchor, Ctrl toggles; the caret is the caller's), a caret moved by keys (Shift
    // widens from the anchor, Ctrl moves the caret alone; in single-selection mode it moves the
    // selection), the entry a context menu is for (outside the selection, it becomes the selection),
    // a toggle of the entry at the caret.
    void SelectByPress(int index, bool shift, bool ctrl);
    void MoveCaret(int target, bool shift, bool ctrl);
    void SelectForMenu(int index);
    void ToggleCurrent();

private:
    void SelectOnly(int index);
    void SelectRange(int from, int to, bool keepOthers);
    void Sort();

    std::vector<std::string> FItems;
    std::vector<char> FSelected;  // used in multi-selection mode
    int FItemIndex = -1;
    int FAnchor = -1;
    bool FMultiSelect = false;
    bool FSorted = false;
    int FUpdateCount = 0;
};
