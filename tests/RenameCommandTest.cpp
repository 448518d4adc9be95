/*
 * Checks the rename command of the two list panes. RenameClick opens one modal dialog, shared by
 * both lists, on the current entry's name. The typed text decides the outcome: rename in place,
 * move by a relative or absolute path, trash a file that already had the name, or change nothing.
 * After the command both lists read the folder again, and the current entry and the preview
 * follow. Each case starts from Prepare's fixed folder of six photos with an empty Keep subfolder
 * and an empty sorted folder. Dialog answers are queued with AnswerNextModal before the command
 * runs, and errors reach reports_ through RunReportingErrors.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <unistd.h>
#include <algorithm>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Edit.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/PaneFixture.h"
#include "windows/rename.h"

namespace {
const std::vector<std::string> kNames = {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "a.jpg", "c.jpg"};

// Each photo a JPEG of its own width, so the preview tells which one it shows.
std::string PhotoBytes(const std::string& name)
{
    const auto at = std::find(kNames.begin(), kNames.end(), name);
    // The width is 40 plus the name's index: 1.jpg is 40, 4.jpg is 43 and a.jpg is 44. A name not
    // in kNames finds the end and gets 46.
    const int width = 40 + static_cast<int>(at - kNames.begin());
    const std::vector<unsigned char> jpeg = MakeJpeg({.width = width, .height = 30, .solid = 0x808080});
    return {jpeg.begin(), jpeg.end()};
}

std::string CurrentDirectory()
{
    char buffer[4096];
    // Gives an empty string if getcwd fails.
    return getcwd(buffer, sizeof buffer) ? buffer : "";
}
}  // namespace

// Six photos, a.jpg at index 4 of the left list, as in the examples of the command; the right list
// shows the same folder.
class RenameCommand : public PaneFixture {
protected:
    void SetUp() override
    {
        PaneFixture::SetUp();
        // OKRightDlg is shared across tests, so a dialog left from an earlier test would break
        // these checks.
        ASSERT_EQ(OKRightDlg, nullptr) << "a rename dialog outlived the list that owned it";
        Prepare();
    }

    // The photos as at the start, both lists loaded, a.jpg current in the left one, the trash empty.
    void Prepare()
    {
        // Removes all three folders so every example starts from the same files.
        for (const char* folder : {"photos", "sorted", "data"})
            std::filesystem::remove_all(Path(folder));
        for (const std::string& name : kNames)
            Write(Path("photos/" + name), PhotoBytes(name));
        std::filesystem::create_directories(Path("photos/Keep"));
        std::filesystem::create_directories(Path("sorted"));
        left_.list->LoadDirectory(Path("photos"));
        right_.list->LoadDirectory(Path("photos"));
        left_.list->SetItemIndex(4);  // as the pointer over it makes it; these photos are no pictures to show
        // Drops any reports made while loading, so each case sees only its own.
        reports_.clear();
    }

    // Runs the command on list and answers the dialog by typing text over the whole name, then Enter.
    void RenameTo(TDDListBox* list, const std::string& typed)
    {
        // The answer is queued before Run because the modal dialog blocks inside RenameClick.
        // Ctrl+A and Backspace clear the name so the typed text replaces it whole.
        AnswerNextModal([typed](QWidget*) {
            QWidget* edit = QApplication::focusWidget();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Backspace);
            QTest::keyClicks(edit, QString::fromStdString(typed));
            QTest::keyClick(edit, Qt::Key_Return);
        });
        Run(list);
    }

    static void Run(TDDListBox* list)
    {
        RunReportingErrors([list] { list->RenameClick(nullptr); });
        // Handles events posted during the command before the test checks the lists.
        QApplication::processEvents();
    }

    std::vector<std::string> PhotoFiles() { return Entries(Path("photos")); }
};

// Both lists show the folder: each reads it again after the rename. A rename by path takes the entry
// away, and the preview shows the new current entry.
TEST_F(RenameCommand, TheTypedTextDecidesWhereTheFileGoesAndWhatTheListsShow)
{
    struct Example {
        std::string typed;
        std::string landsAt;  // relative to the scratch folder
        std::vector<std::string> listAfter;
        int currentAfter;
        bool byPath;
    };
    const Example examples[] = {
        {"b.jpg", "photos/b.jpg", {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "b.jpg", "c.jpg"}, 4, false},
        {"b.png", "photos/b.png", {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "c.jpg"}, -1, false},  // no photo name now
        {Path("sorted/a.jpg"), "sorted/a.jpg", {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "c.jpg"}, 3, true},
        {"Keep/a.jpg", "photos/Keep/a.jpg", {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "c.jpg"}, 3, true},
        {Path("photos/z.jpg"), "photos/z.jpg", {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "c.jpg", "z.jpg"}, 3, true},
    };
    for (const Example& e : examples) {
        Prepare();
        RenameTo(left_.list, e.typed);

        EXPECT_TRUE(reports_.empty()) << e.typed << ": " << reports_.front();
        EXPECT_EQ(Read(Path(e.landsAt)), PhotoBytes("a.jpg")) << e.typed;
        EXPECT_FALSE(Exists(Path("photos/a.jpg"))) << e.typed;
        EXPECT_EQ(Names(left_.list), e.listAfter) << e.typed;
        EXPECT_EQ(left_.list->ItemIndex(), e.currentAfter) << e.typed;
        // The rename leaves the process working directory at the left list's folder.
        EXPECT_EQ(CurrentDirectory() + "/", left_.list->Directory()) << e.typed;
        if (e.byPath) {
            EXPECT_EQ(left_.list->LastIndex(), e.currentAfter) << e.typed << ": the preview shows the current entry";
            // 43 is 4.jpg's width from PhotoBytes.
            EXPECT_EQ(left_.list->PictureWidth(), 43) << e.typed << ": 4.jpg";
        } else {
            // An in-place rename does not ask the preview, so its graphic stays null.
            EXPECT_EQ(left_.image->Picture().Graphic(), nullptr) << e.typed << ": the preview is not asked";
        }
        EXPECT_EQ(Names(right_.list), e.listAfter) << e.typed << ": the other pane shows the folder as it is now";
    }
}

TEST_F(RenameCommand, ARenameByPathShowsInTheListOfTheTargetFolder)
{
    for (const std::string& target : {Path("sorted"), Path("photos/Keep")}) {
        Prepare();
        right_.list->LoadDirectory(target);
        const std::string typed = target == Path("sorted") ? Path("sorted/a.jpg") : "Keep/a.jpg";
        RenameTo(left_.list, typed);
        EXPECT_TRUE(reports_.empty()) << typed << ": " << reports_.front();
        // Each target folder held nothing before, so its list now shows only the moved a.jpg.
        EXPECT_EQ(Names(right_.list), (std::vector<std::string>{"a.jpg"})) << typed;
    }
}

TEST_F(RenameCommand, AnInPlaceRenameTakesItsSortedPlaceAndStaysCurrent)
{
    // 0.jpg sorts before 1.jpg, so the renamed entry moves to index 0 and stays current.
    RenameTo(left_.list, "0.jpg");
    EXPECT_EQ(Names(left_.list), (std::vector<std::string>{"0.jpg", "1.jpg", "2.jpg", "3.jpg", "4.jpg", "c.jpg"}));
    EXPECT_EQ(left_.list->ItemIndex(), 0);
    EXPECT_TRUE(left_.list->Sorted());
}

TEST_F(RenameCommand, RemovingTheFirstEntryLeavesTheNextOneCurrent)
{
    left_.list->SetItemIndex(0);
    // Entry 0 leaves the folder, so 2.jpg takes index 0 and becomes current.
    RenameTo(left_.list, "Keep/1.jpg");
    EXPECT_EQ(Names(left_.list), (std::vector<std::string>{"2.jpg", "3.jpg", "4.jpg", "a.jpg", "c.jpg"}));
    EXPECT_EQ(left_.list->ItemIndex(), 0);
}

// The file that had the name is kept in the trash, and the list shows the name once.
TEST_F(RenameCommand, RenamingOntoANameTheListShowsTrashesThatFileAndShowsTheNameOnce)
{
    struct Case {
        std::string typed;
        std::vector<std::string> listAfter;
        int currentAfter;
    };
    const Case cases[] = {
        {"c.jpg", {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "c.jpg"}, 4},  // the other entry lies after
        {"1.jpg", {"1.jpg", "2.jpg", "3.jpg", "4.jpg", "c.jpg"}, 0},  // and before
    };
    for (const Case& c : cases) {
        Prepare();
        RenameTo(left_.list, c.typed);
        EXPECT_TRUE(reports_.empty()) << c.typed << ": " << reports_.front();
        EXPECT_EQ(Names(left_.list), c.listAfter) << c.typed;
        EXPECT_EQ(left_.list->ItemIndex(), c.currentAfter) << c.typed;
        EXPECT_EQ(Read(Path("photos/" + c.typed)), PhotoBytes("a.jpg")) << c.typed;
        // The trashed file is the old c.jpg or 1.jpg, told apart from a.jpg by its JPEG width.
        EXPECT_EQ(Read(HomeTrash() + "/files/" + c.typed), PhotoBytes(c.typed)) << c.typed;
    }
}

TEST_F(RenameCommand, WhatEndsItEarlyChangesNothing)
{
    struct Case {
        const char* what;
        std::function<void()> run;
        const char* report;  // nullptr: none
        // Unless a case says otherwise, the list after is the full kNames with a.jpg at index 4
        // current.
        std::vector<std::string> listAfter = kNames;  // a failure reads the folder again
        int currentAfter = 4;
    };
    const Case cases[] = {
        {"Esc", [this] { AnswerNextModal([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }); Run(left_.list); },
         nullptr},
        {"Cancel",
         [this] {
             AnswerNextModal([](QWidget*) { QTest::mouseClick(OKRightDlg->CancelBtn->Widget(PlatformOnly()), Qt::LeftButton); });
             Run(left_.list);
         },
         nullptr},
        {"a typed name, then Esc",
         [this] {
             AnswerNextModal([](QWidget* d) {
                 QTest::keyClicks(QApplication::focusWidget(), "b.jpg");
                 QTest::keyClick(d, Qt::Key_Escape);
             });
             Run(left_.list);
         },
         nullptr},
        {"OK on the unchanged name", [this] { RenameTo(left_.list, "a.jpg"); }, nullptr},
        {"the shell fails", [this] { RenameTo(left_.list, "missing/a.jpg"); }, "missing/a.jpg"},
        {"an empty name", [this] { RenameTo(left_.list, ""); }, "The new name is empty"},
        {"a folder path", [this] { RenameTo(left_.list, "Keep/"); }, "is a folder, not a file name"},
        {"the folder has gone",
         [this] {
             // The folder is moved away before the command, so reading it again fails and the list
             // ends empty with nothing current; it is moved back before the files are compared.
             std::filesystem::rename(Path("photos"), Path("elsewhere"));
             RenameTo(left_.list, "b.jpg");
         },
         "Cannot open the folder", {}, -1},
    };
    for (const Case& c : cases) {
        Prepare();
        c.run();
        if (c.report) {
            ASSERT_EQ(reports_.size(), 1u) << c.what;
            EXPECT_NE(reports_[0].find(c.report), std::string::npos) << c.what << ": " << reports_[0];
        } else {
            EXPECT_TRUE(reports_.empty()) << c.what << ": " << reports_.front();
        }
        EXPECT_EQ(Names(left_.list), c.listAfter) << c.what;
        EXPECT_EQ(left_.list->ItemIndex(), c.currentAfter) << c.what;
        if (Exists(Path("elsewhere")))
            std::filesystem::rename(Path("elsewhere"), Path("photos"));
        EXPECT_EQ(PhotoFiles(), (std::vector<std::string>{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "Keep", "a.jpg", "c.jpg"}))
            << c.what;
    }
}

TEST_F(RenameCommand, WithNoCurrentEntryTheIndexErrorIsReportedBeforeAnyDialog)
{
    left_.list->SetItemIndex(-1);  // the pointer was below the entries
    // Records whether any modal dialog opens during Run.
    auto opened = WatchForUnexpectedModal(form_->Widget(PlatformOnly()));
    Run(left_.list);
    EXPECT_FALSE(*opened);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0], "List index out of bounds (-1)");
    EXPECT_NE(OKRightDlg, nullptr);  // made on first use before the lookup failed
    EXPECT_EQ(Names(left_.list), kNames);
    EXPECT_EQ(left_.list->ItemIndex(), -1);
}

// Each rename starts from the current entry's name, wholly selected, whatever was typed before.
TEST_F(RenameCommand, TheDialogOpensOnTheCurrentNameWhollySelectedEveryTime)
{
    struct Step {
        TDDListBox* list;
        int entry;
        const char* expected;
    };
    const Step steps[] = {{left_.list, 4, "a.jpg"}, {left_.list, 5, "c.jpg"}, {right_.list, 1, "2.jpg"}};
    for (const Step& step : steps) {
        step.list->SetItemIndex(step.entry);
        // Capturing step by reference works because the answer runs inside Run, in the same
        // iteration.
        AnswerNextModal([&](QWidget* dialog) {
            auto* edit = static_cast<QLineEdit*>(OKRightDlg->Edit1->Widget(PlatformOnly()));
            EXPECT_EQ(QApplication::focusWidget(), edit) << step.expected;
            EXPECT_EQ(edit->text().toStdString(), step.expected);
            EXPECT_EQ(edit->selectedText().toStdString(), step.expected);
            // Abandoned text, so the next step shows the dialog does not keep what was typed.
            QTest::keyClicks(edit, "typed and abandoned.jpg");
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        Run(step.list);
    }
    EXPECT_EQ(OKRightDlg->Owner(), left_.list);  // one dialog for both lists, made by the first
    EXPECT_EQ(Names(left_.list), kNames);
}

TEST_F(RenameCommand, TheSharedDialogGoesWithTheListThatMadeIt)
{
    AnswerNextModal([](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); });
    Run(left_.list);
    ASSERT_NE(OKRightDlg, nullptr);
    // Deleting the list that made the dialog must also destroy the dialog and set OKRightDlg to
    // null.
    delete left_.list;
    EXPECT_EQ(OKRightDlg, nullptr);

    right_.list->SetItemIndex(1);
    // The right list then makes a fresh dialog, which it owns.
    RenameTo(right_.list, "two.jpg");
    EXPECT_EQ(OKRightDlg->Owner(), right_.list);
    EXPECT_EQ(Read(Path("photos/two.jpg")), PhotoBytes("2.jpg"));
}
