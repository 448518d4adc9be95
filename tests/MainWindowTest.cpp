/*
 * Builds the main form TForm1 and checks its fixed layout and the instruction text, including that
 * each instruction line fits on one line on screen. It also checks how the two file panes follow
 * their directory trees and drive boxes, and that Ctrl+Z and Ctrl+Shift+Z undo and redo a drop
 * whatever control has the focus. Each test works in the fixture's scratch folders and makes a
 * folder current before building the form, because both lists start from the current directory.
 * Pane groups one side's controls so the same checks run over both sides.
 */
#include <QApplication>
#include <QFontInfo>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <QWidget>

#include "app/Picsifter.h"
#include "filelist/DDListBox.h"
#include "filelist/UndoHistory.h"
#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/DirectoryListBox.h"
#include "platform/widgets/DriveComboBox.h"
#include "platform/widgets/Image.h"
#include "platform/widgets/Memo.h"
#include "platform/widgets/Panel.h"
#include "tests/FileOperationFixture.h"
#include "tests/support/JpegFixtures.h"

using MainWindow = FileOperationFixture;

namespace {
// Compared field by field through the defaulted operator==, so one EXPECT_EQ covers position and
// size.
struct Bounds {
    int left, top, width, height;
    bool operator==(const Bounds&) const = default;
};
struct Pane {
    TPanel* panel;
    TDDListBox* list;
    TImage* image;
    TDirectoryListBox* directories;
};
// Left and Top are read as the control reports them, which for the pane controls is relative to
// their panel.
Bounds BoundsOf(const TControl* c)
{
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}
}

TEST_F(MainWindow, IsBuiltAsItsLayoutSays)
{
    TForm1 form(nullptr);
    EXPECT_EQ(form.Caption(), "Form1");
    EXPECT_EQ(form.ClientWidth(), 629);
    EXPECT_EQ(form.ClientHeight(), 462);
    EXPECT_EQ(BoundsOf(form.Panel2), (Bounds{216, 8, 200, 450}));
    EXPECT_EQ(BoundsOf(form.Panel3), (Bounds{424, 8, 200, 450}));
    EXPECT_EQ(BoundsOf(form.Memo1), (Bounds{8, 8, 193, 449}));
    EXPECT_EQ(form.Panel2->BevelInner(), bvLowered);
    // The list, image and tree positions are the same in both panels, because they are given
    // relative to the panel that holds them.
    for (Pane pane : {Pane{form.Panel2, form.DDListBox2, form.Image2, form.DirectoryListBox2},
                              Pane{form.Panel3, form.DDListBox3, form.Image3, form.DirectoryListBox3}}) {
        EXPECT_EQ(pane.list->Parent(), pane.panel);
        EXPECT_EQ(BoundsOf(pane.list), (Bounds{8, 104, 184, 138}));
        EXPECT_EQ(BoundsOf(pane.image), (Bounds{8, 248, 184, 192}));
        EXPECT_EQ(BoundsOf(pane.directories), (Bounds{8, 32, 184, 70}));
        // The list paints its pictures into the image of its own pane.
        EXPECT_EQ(pane.list->GetImage(), pane.image);
        EXPECT_TRUE(pane.image->Stretch());
        EXPECT_EQ(pane.list->ItemHeight(), 20);
        EXPECT_EQ(pane.list->Widget(PlatformOnly())->font().pixelSize(), 16);
        EXPECT_TRUE(pane.list->Sorted());
        EXPECT_TRUE(pane.list->ShowJPG());
    }
    EXPECT_EQ(form.DriveComboBox2->DirList(), form.DirectoryListBox2);
    EXPECT_EQ(form.DriveComboBox3->DirList(), form.DirectoryListBox3);
    EXPECT_TRUE(form.Memo1->ReadOnly());
    EXPECT_EQ(form.Memo1->Widget(PlatformOnly())->font().pixelSize(), 13);
    std::vector<std::string> instructions = {
        "Instructions:", "Select the directories for your ", "JPG files", "", "Move the mouse over the file ",
        "list to show the pictures", "", "Drag the file name from one list ", "to the other for file moving.", "",
        "Drag the file name while ", "pressing the shift key down for", "file copying.", "",
        "Double click to zoom the ", "picture.", "", "Right click for a popup menu.", "", "Multiselection :",
        "Uncheck auto show first.", "", "Press the Shift key while", "dragging for copying files.", "",
        "Press both the Shift and Alt", "keys while dragging for moving ", "files.", "", "  "};
    // There are 30 lines in all, the last holding two spaces, and each must equal the text the
    // form sets.
    EXPECT_EQ(form.Memo1->Lines(), instructions);
}

// The instructions break where they were written to break: each of their lines is one line on screen.
TEST_F(MainWindow, EachInstructionLineShowsAsOneLine)
{
    TForm1 form(nullptr);
    form.Show();
    QApplication::processEvents();
    // The cast assumes the memo's widget is a QPlainTextEdit, which gives access to its document's
    // line layout.
    auto* memo = static_cast<QPlainTextEdit*>(form.Memo1->Widget(PlatformOnly()));
    // Where lines wrap depends on glyph widths, so a different font could break lines that fit in
    // this font.
    EXPECT_EQ(QFontInfo(memo->font()).family(), "Liberation Sans") << "fonts-liberation is not installed";
    // One text block per instruction line; the 30 matches the count of Lines in the layout test.
    ASSERT_EQ(memo->document()->blockCount(), 30);
    for (QTextBlock line = memo->document()->begin(); line.isValid(); line = line.next())
        EXPECT_EQ(line.layout()->lineCount(), 1) << line.text().toStdString();
}

TEST_F(MainWindow, BothListsFillFromTheStartDirectoryAndEachPaneMovesAlone)
{
    Write(Path("start/a.jpg"), "x");
    Write(Path("other/b.jpg"), "x");
    ASSERT_EQ(chdir(Path("start").c_str()), 0);
    TForm1 form(nullptr);
    // Right after construction the list is still empty. It fills only once processEvents lets the
    // directory trees report their folder.
    EXPECT_EQ(form.DDListBox2->Items().Count(), 0);  // until the directory trees report
    QApplication::processEvents();
    // The directory is reported with a trailing slash.
    EXPECT_EQ(form.DDListBox2->Directory(), Path("start") + "/");
    EXPECT_EQ(form.DDListBox3->Directory(), Path("start") + "/");
    ASSERT_EQ(form.DDListBox2->Items().Count(), 1);

    // Changing the left tree refills only the left list, which now shows b.jpg; the right list
    // still shows a.jpg.
    form.DirectoryListBox2->SetDirectory(Path("other"));
    EXPECT_EQ(form.DDListBox2->Items()[0], "b.jpg");
    EXPECT_EQ(form.DDListBox3->Items()[0], "a.jpg");

    // Choosing the first drive moves the right tree and its list to "/" without touching the left
    // pane.
    form.DriveComboBox3->ChooseDrive(0);  // "/"
    EXPECT_EQ(form.DirectoryListBox3->Directory(), "/");
    EXPECT_EQ(form.DDListBox3->Directory(), "/");
    // reports_ collects error messages through the fixture; empty means no step reported a
    // failure.
    EXPECT_TRUE(reports_.empty());
}

// The keys work wherever the focus is in the window: on a file list, or on a folder tree of the other pane.
TEST_F(MainWindow, CtrlZTakesBackTheLastDropAndCtrlShiftZDoesItAgainWhateverHasTheFocus)
{
    std::filesystem::create_directories(Path("start/Inbox"));
    std::filesystem::create_directories(Path("start/Keep"));
    WriteBytes(Path("start/Inbox/p1.jpg"), MakeJpeg({.width = 8, .height = 8, .quality = 90, .solid = 0xff0000}));
    WriteBytes(Path("start/Inbox/p2.jpg"), MakeJpeg({.width = 8, .height = 8, .quality = 90, .solid = 0x00ff00}));
    ASSERT_EQ(chdir(Path("start").c_str()), 0);
    // The history is cleared before the form is built, so Ctrl+Z can only take back the drop made
    // in this test.
    FileOperationHistory().Clear();
    TForm1 form(nullptr);
    form.Show();
    QApplication::processEvents();
    form.DirectoryListBox2->SetDirectory(Path("start/Inbox"));
    form.DirectoryListBox3->SetDirectory(Path("start/Keep"));
    // Entry 0 is p1.jpg in the sorted list. Marking it for a move and dropping it on the right
    // list does what a drag between the panes would do.
    form.DDListBox2->SetItemIndex(0);
    form.DDListBox2->SetAction(taMove);
    form.DDListBox3->DragDrop(form.DDListBox2, 0, 0);
    ASSERT_TRUE(Exists(Path("start/Keep/p1.jpg")));

    // After each iteration's redo the drop is back in place, so the second focus target undoes and
    // redoes the same move again.
    for (TControl* focus : {static_cast<TControl*>(form.DirectoryListBox3), static_cast<TControl*>(form.DDListBox2)}) {
        focus->Widget(PlatformOnly())->setFocus();
        QTest::keyClick(focus->Widget(PlatformOnly()), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(Entries(Path("start/Inbox")), (std::vector<std::string>{"p1.jpg", "p2.jpg"}));
        EXPECT_EQ(form.DDListBox2->Items().Count(), 2);
        EXPECT_EQ(form.DDListBox3->Items().Count(), 0);

        QTest::keyClick(focus->Widget(PlatformOnly()), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(Entries(Path("start/Keep")), std::vector<std::string>{"p1.jpg"});
        EXPECT_EQ(form.DDListBox2->Items().Count(), 1);
        EXPECT_EQ(form.DDListBox3->Items().Count(), 1);
    }
    // The message is built only on failure, when reports_ holds at least one entry.
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}
