#pragma once
#include <string>
#include <vector>

#include "platform/widgets/Control.h"
#include "platform/widgets/ListEntries.h"
#include "platform/widgets/TypeAhead.h"

class TListBox;

// The entries of a list box, with the list box's meaning: Add keeps a sorted list in order,
// a bulk load between BeginUpdate and EndUpdate sorts once.
class TStrings {
public:
    explicit TStrings(TListBox& owner) : FOwner(owner) {}
    int Count() const;
    // The entry at index; EListError when there is none.
    const std::string& operator[](int index) const;
    void Put(int index, const std::string& text);  // replaces the text in place
    int Add(const std::string& text);             // returns the index it took
    void Delete(int index);
    void Clear();
    // Exact comparison, as Linux file names compare; -1 when absent.
    int IndexOf(const std::string& text) const;
    void BeginUpdate();
    void EndUpdate();

private:
    TListBox& FOwner;
};

// A list of text entries. In single-selection mode ItemIndex is the selected entry; in multi-selection
// mode it is the focused entry (the caret), and setting it leaves the selection alone. Click fires when
// the user changes the selection by mouse or keyboard, never when code does.
class TListBox : public TWinControl {
public:
    explicit TListBox(TComponent* AOwner);

    TStrings& Items() { return FStrings; }
    const TStrings& Items() const { return FStrings; }
    int ItemIndex() const { return FEntries.ItemIndex(); }
    void SetItemIndex(int index);  // scrolls the entry into view
    // Makes the entry under the pointer current without scrolling: a scroll would put another entry
    // under the pointer, and the next move would make that one current.
    void SetItemIndexUnderPointer(int index);
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    // The number of selected entries; -1 in single-selection mode.
    int SelCount() const;
    bool MultiSelect() const { return FEntries.MultiSelect(); }
    void SetMultiSelect(bool multiSelect);
    bool Sorted() const { return FEntries.Sorted(); }
    void SetSorted(bool sorted);
    int ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int height);
    int TopIndex() const;
    void SetTopIndex(int index);
    // The entry at a point of the client area; -1 where there is none (Existing), or Count below the
    // last entry when Existing is false.
    int ItemAtPos(TPoint Pos, bool Existing) const;
    void Clear();

    bool SetProperty(const std::string& name, const LayoutValue& value, LayoutContext& context) override;

    // Platform side, from the view: the user's input.
    void UserPress(TMouseButton button, TShiftState shift, int x, int y, bool doubleClick);
    void UserRelease(int x, int y);
    void UserMove(TShiftState shift, int x, int y);
    // The keys that move the caret, as the view reads them; Space toggles the caret's entry.
    enum class CaretKey { Up, Down, PageUp, PageDown, Home, End, Space };
    void UserCaretKey(CaretKey key, TShiftState shift);
    // Letters typed into the list: the caret jumps to the first name that starts with them.
    void UserText(const std::string& text);
    const std::string& ItemText(int index) const { return FEntries.Item(index); }

private:
    friend class TStrings;  // tells the view when the entries change
    friend class ListBoxView;  // hands its widget's events on
    void ShowItem(int index);
    void MoveCaretByKey(int target, TShiftState shift);
    void Changed();
    // Runs a change the user makes, repaints, and fires Click if what is selected changed.
    template <class Change>
    void UserSelects(Change change);

    ListEntries FEntries;
    TStrings FStrings{*this};
    TypeAhead FTypeAhead;
    // A press on a selected entry in multi-selection mode: its selection change waits for the release,
    // which a drag takes instead.
    int FPendingPress = -1;
    TShiftState FPendingPressShift;
    int FItemHeight = 16;
};
