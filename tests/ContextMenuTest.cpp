/*
 * Tests the popup menu each list owns: its items in order, that access keys pressed in the open
 * menu act only on the list that was right-clicked, and the Auto Show and Sorted switches. SetUp
 * writes the five photos of kSorted into one folder that both lists show, so a file change made
 * through one list shows up in the other. ChooseByAccessKey arms a zero-delay timer and then sends
 * a context-menu event to the list's viewport; the timer's callback finds the open menu and
 * presses the key in it. StateOf reads three list flags and two menu check marks into a ListState,
 * which is compared whole against kAtStart, the state an untouched list is expected to have.
 */
#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QTest>
#include <QTimer>
#include <dirent.h>
#include <fnmatch.h>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Menus.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PaneFixture.h"
#include "windows/ZoomInFm.h"
#include "windows/rename.h"

namespace {
// The order a sorted list is expected to show: letters compared without regard to case and number
// runs by value, so IMG_2 comes before IMG_10, which a byte-wise sort would not give.
const std::vector<std::string> kSorted = {"a.jpg", "B.jpg", "c.jpg", "IMG_2.jpg", "IMG_10.jpg"};

// What the directory search gives, in its own order.
std::vector<std::string> DirectoryOrder(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    // readdir returns entries in the file system's own order, unsorted; the pattern with
    // FNM_CASEFOLD also keeps names ending in upper-case .JPG and drops "." and "..".
    while (dirent* e = readdir(dir))
        if (fnmatch("*.jpg", e->d_name, FNM_CASEFOLD) == 0)
            names.push_back(e->d_name);
    closedir(dir);
    return names;
}

struct ListState {
    bool showJpg, multiSelect, autoShowChecked, sorted, sortedChecked;
    // The defaulted comparison checks all five flags at once, so one EXPECT_EQ reports any
    // difference.
    bool operator==(const ListState&) const = default;
};
ListState StateOf(const TDDListBox* list)
{
    // Items(1) and Items(3) are "&Auto Show" and "&Sorted" in the menu order the first test
    // checks, so the check marks are read from the menu itself and a menu out of step with its
    // list shows as a mismatch.
    return {list->ShowJPG(), list->MultiSelect(), list->PopupMenuOfList()->Items(1)->Checked(), list->Sorted(),
            list->PopupMenuOfList()->Items(3)->Checked()};
}
// Hover preview on, single selection, Auto Show checked, sorted, Sorted checked.
constexpr ListState kAtStart{true, false, true, true, true};
}  // namespace

class ContextMenu : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        for (const std::string& name : kSorted)
            Photo("photos/" + name, 32, 24);
        // Both lists show the same folder, so the tests can check that one list's command leaves
        // the other list's state alone while its view of the files still changes.
        left_.list->SetDirectory(Path("photos"));
        right_.list->SetDirectory(Path("photos"));
    }

    // Right-clicks the list at its current entry and presses key in the menu that opens.
    static void ChooseByAccessKey(TDDListBox* list, Qt::Key key, std::function<void()> beforeKey = {})
    {
        // The timer is armed before the event is sent, so its callback runs on a later pass of the
        // event loop once the menu is open; if no popup is active, the ASSERT ends the callback
        // without pressing anything.
        QTimer::singleShot(0, [key, beforeKey] {
            QWidget* menu = QApplication::activePopupWidget();
            ASSERT_NE(menu, nullptr);
            // beforeKey runs while the menu is still open, so a test can read the menu's state or
            // prepare an answer to a dialog the key will open.
            if (beforeKey)
                beforeKey();
            QTest::keyClick(menu, key);
        });
        QWidget* viewport = static_cast<QAbstractScrollArea*>(list->Widget(PlatformOnly()))->viewport();
        // Aims at the middle of the current entry's row, taking rows as 20 pixels high: entry 2
        // gives y = 50.
        QPoint at(20, list->ItemIndex() * 20 + 10);
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &event);
        // Lets the queued timer and whatever the chosen command posts run before the caller checks
        // results.
        QApplication::processEvents();
    }
};

TEST_F(ContextMenu, EachListHasItsOwnMenuWithTheItemsInOrder)
{
    struct Row {
        const char* caption;
        bool checked;
    };
    // "-" at index 4 is the separator; it is the only row whose action reports isSeparator, as the
    // loop checks.
    const Row rows[] = {{"&Zoom In", false}, {"&Auto Show", true}, {"&Rename", false},
                        {"&Sorted", true},   {"-", false},         {"&Delete", false}};
    for (TDDListBox* list : {left_.list, right_.list}) {
        TPopupMenu* menu = list->PopupMenuOfList();
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(list->PopupMenu(), menu);
        EXPECT_EQ(menu->Owner(), list);
        ASSERT_EQ(menu->Count(), 6);
        for (int i = 0; i < 6; ++i) {
            TMenuItem* item = menu->Items(i);
            EXPECT_EQ(item->Caption(), rows[i].caption) << i;
            EXPECT_EQ(item->Checked(), rows[i].checked) << i;
            // No item has a shortcut, so commands are reached only through the menu and its access
            // keys.
            EXPECT_EQ(item->ShortCut(), 0) << i;
            EXPECT_EQ(item->Owner(), menu) << i;
            EXPECT_EQ(item->Action(PlatformOnly())->isSeparator(), i == 4) << i;
        }
    }
    // Separate menus keep one list's check marks from showing on the other.
    EXPECT_NE(left_.list->PopupMenuOfList(), right_.list->PopupMenuOfList());
}

// Each access key runs its command on the list that was right-clicked, and only there.
TEST_F(ContextMenu, AccessKeysRunTheCommandsOfTheListThatWasClicked)
{
    struct Row {
        Qt::Key key;
        std::function<void()> answerDialog;
        std::function<bool(TDDListBox*)> ran;
    };
    // Each row pairs a key with an optional step run while the menu is open and a check of the
    // effect on the clicked list. Z must leave ZoomInFm visible, and A turns preview off and
    // multiple selection on. R first arms an answer that presses Escape in the next modal window,
    // so the dialog does not hold the test, and only checks that OKRightDlg exists. D, with entry
    // 2 current in the sorted list, deletes c.jpg and leaves four names, and S turns sorting off.
    const Row rows[] = {
        {Qt::Key_Z, {}, [](TDDListBox*) { return ZoomInFm && ZoomInFm->Widget(PlatformOnly())->isVisible(); }},
        {Qt::Key_A, {}, [](TDDListBox* l) { return !l->ShowJPG() && l->MultiSelect(); }},
        {Qt::Key_R,
         [] { AnswerNextModal([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }); },
         [](TDDListBox*) { return OKRightDlg != nullptr; }},
        {Qt::Key_D, {}, [this](TDDListBox* l) { return l->Items().Count() == 4 && !Exists(Path("photos/c.jpg")); }},
        {Qt::Key_S, {}, [](TDDListBox* l) { return !l->Sorted(); }},
    };
    for (const Row& row : rows) {
        // Rows run in order on the same list and their effects add up: after A the list is in
        // multiple selection. Sorted clears the current entry, so entry 2 is set again before each
        // key.
        right_.list->SetItemIndex(2);
        ChooseByAccessKey(right_.list, row.key, row.answerDialog);
        EXPECT_TRUE(row.ran(right_.list)) << QKeySequence(row.key).toString().toStdString();
    }
    EXPECT_EQ(StateOf(left_.list), kAtStart);
    // The left list shows the same folder: it shows the deleted photo gone, in its own order.
    EXPECT_EQ(Names(left_.list), (std::vector<std::string>{"a.jpg", "B.jpg", "IMG_2.jpg", "IMG_10.jpg"}));
    // gtest streams the message only when the check fails, so front() is read only from a
    // non-empty reports_.
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

TEST_F(ContextMenu, AutoShowSwitchesHoverPreviewAgainstMultipleSelection)
{
    // The handler is called directly, with no sender, as the menu item would call it.
    left_.list->AutoShowClick(nullptr);
    // Preview off, multiple selection on and the check mark cleared; sorting is untouched.
    EXPECT_EQ(StateOf(left_.list), (ListState{false, true, false, true, true}));
    left_.list->SetSelected(0, true);
    left_.list->SetSelected(3, true);
    EXPECT_EQ(left_.list->SelCount(), 2);
    Hover(left_.list, 1);
    Hover(left_.list, 2);
    // With preview off, hovering over entries shows no picture, so its width stays 0.
    EXPECT_EQ(left_.list->PictureWidth(), 0) << "hovering showed a picture";
    EXPECT_EQ(StateOf(right_.list), kAtStart);

    left_.list->AutoShowClick(nullptr);
    EXPECT_EQ(StateOf(left_.list), kAtStart);
    // Switching back restores single selection, where SelCount gives -1 instead of the two entries
    // selected before.
    EXPECT_EQ(left_.list->SelCount(), -1);
    Hover(left_.list, 1);
    // Hovering now previews the 32-pixel-wide photo written by SetUp.
    EXPECT_EQ(left_.list->PictureWidth(), 32);
}

TEST_F(ContextMenu, SortedReloadsInDirectoryOrderAndBackDroppingTheCurrentEntry)
{
    left_.list->SetItemIndex(2);
    left_.list->ShowPicture(2);
    const TGraphic* shown = left_.image->Picture().Graphic();
    // Written after the list was read, so only a list that reloads from disk shows new.jpg.
    Photo("photos/new.jpg", 32, 24);  // made by someone else: the reload shows it

    left_.list->SortedClick(nullptr);
    EXPECT_EQ(StateOf(left_.list), (ListState{true, false, true, false, false}));
    // Unsorted, the names come in readdir's order, new.jpg included.
    EXPECT_EQ(Names(left_.list), DirectoryOrder(Path("photos")));
    EXPECT_EQ(left_.list->ItemIndex(), -1);
    // The preview keeps the picture it showed, although its entry is no longer current.
    EXPECT_EQ(left_.image->Picture().Graphic(), shown);
    // The right list was not reloaded: it shows no new.jpg and stays sorted.
    EXPECT_EQ(Names(right_.list), kSorted);
    EXPECT_EQ(StateOf(right_.list), kAtStart);

    left_.list->SetItemIndex(1);
    left_.list->SortedClick(nullptr);
    EXPECT_EQ(StateOf(left_.list), kAtStart);
    EXPECT_EQ(Names(left_.list), (std::vector<std::string>{"a.jpg", "B.jpg", "c.jpg", "IMG_2.jpg", "IMG_10.jpg", "new.jpg"}));
    // The entry set just before is dropped again.
    EXPECT_EQ(left_.list->ItemIndex(), -1);
}

// The check mark shows the mode, however it was set: a list that starts with hover preview off opens
// its menu with "&Auto Show" unchecked, and the switch then turns on hover preview and single selection.
TEST_F(ContextMenu, AListStartingWithHoverPreviewOffShowsAutoShowUnchecked)
{
    // Hover preview is turned off through the list, not through the menu.
    left_.list->SetShowJPG(false);
    left_.list->SetItemIndex(0);
    bool shownChecked = true;
    // Escape closes the menu without running a command; the check state is read from the item's
    // action while the menu is still open.
    ChooseByAccessKey(left_.list, Qt::Key_Escape,
                      [&] { shownChecked = left_.list->PopupMenuOfList()->Items(1)->Action(PlatformOnly())->isChecked(); });
    EXPECT_FALSE(shownChecked);
    left_.list->AutoShowClick(nullptr);
    // Switching from off restores preview, single selection and the check mark.
    EXPECT_EQ(StateOf(left_.list), kAtStart);
}
