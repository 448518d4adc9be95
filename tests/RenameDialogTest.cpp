/*
 * Checks the Rename dialog (TOKRightDlg) against its layout and how it behaves when shown modally.
 * Each behaviour test registers a callback with AnswerNextModal, then calls ShowModal. The
 * callback runs while the dialog is up and must end it. After that the test checks the result
 * code, the visibility and the edit text. SetUp shows a host form first, so the dialog always
 * opens from an active window. LineEdit gives QTest the Qt line edit behind Edit1, and Bounds lets
 * one equality compare a whole rectangle.
 */
#include <QApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/Bevel.h"
#include "platform/widgets/Button.h"
#include "platform/widgets/Edit.h"
#include "tests/support/ModalDialogs.h"
#include "windows/rename.h"

namespace {
// Gives QTest the line edit that takes the keys and holds the selection. The keyboard and
// selection tests all reach the field through this.
QLineEdit* LineEdit(TOKRightDlg& dialog)
{
    return static_cast<QLineEdit*>(dialog.Edit1->Widget(PlatformOnly()));
}

// The dialog is opened from an active window, as the program opens it from the main window.
class RenameDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A 200 by 100 client area is enough for the host to be shown and become the active
        // window.
        host_.SetClientWidth(200);
        host_.SetClientHeight(100);
        host_.Show();
        // Lets the show be handled before any test runs, so the host is already active when
        // ShowModal is called.
        QApplication::processEvents();
    }
    TForm host_{nullptr};
    // Declared after host_, so it is built after the host and destroyed before it.
    TOKRightDlg dialog{nullptr};
};

// The defaulted operator== lets EXPECT_EQ compare left, top, width and height at once and print
// both rectangles on a mismatch.
struct Bounds {
    int left, top, width, height;
    bool operator==(const Bounds&) const = default;
};
Bounds BoundsOf(const TControl* c)
{
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}
}  // namespace

TEST_F(RenameDialog, IsBuiltAsItsLayoutSays)
{
    EXPECT_EQ(dialog.Name(), "OKRightDlg");
    EXPECT_EQ(dialog.Caption(), "Rename");
    EXPECT_EQ(dialog.BorderStyle(), bsDialog);
    EXPECT_EQ(dialog.Position(), poScreenCenter);
    EXPECT_EQ(dialog.ClientWidth(), 248);
    EXPECT_EQ(dialog.ClientHeight(), 106);
    EXPECT_EQ(dialog.Widget(PlatformOnly())->font().pixelSize(), 11);

    EXPECT_EQ(BoundsOf(dialog.Bevel1), (Bounds{8, 8, 233, 89}));
    EXPECT_EQ(dialog.Bevel1->Shape(), bsFrame);
    EXPECT_TRUE(dialog.Bevel1->Widget(PlatformOnly())->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Four controls: the bevel, the two buttons and the edit.
    EXPECT_EQ(dialog.ControlCount(), 4);
    EXPECT_EQ(dialog.Controls(0), dialog.Bevel1);  // first made, so behind the others

    EXPECT_EQ(BoundsOf(dialog.OKBtn), (Bounds{68, 64, 75, 25}));
    EXPECT_EQ(dialog.OKBtn->Caption(), "OK");
    EXPECT_TRUE(dialog.OKBtn->Default());
    EXPECT_EQ(dialog.OKBtn->ModalResult(), mrOk);
    // Ties the dialog's default button to OK, which is why Enter in the edit field ends with mrOk.
    EXPECT_EQ(dialog.DefaultButton(), dialog.OKBtn);

    EXPECT_EQ(BoundsOf(dialog.CancelBtn), (Bounds{148, 64, 75, 25}));
    EXPECT_EQ(dialog.CancelBtn->Caption(), "Cancel");
    EXPECT_TRUE(dialog.CancelBtn->Cancel());
    EXPECT_EQ(dialog.CancelBtn->ModalResult(), mrCancel);
    EXPECT_EQ(dialog.CancelButton(), dialog.CancelBtn);

    EXPECT_EQ(BoundsOf(dialog.Edit1), (Bounds{22, 24, 201, 21}));
    EXPECT_EQ(dialog.Edit1->Text(), "");
}

// Each way of ending the dialog and the result it gives.
TEST_F(RenameDialog, EndsWithTheResultOfTheWayItWasClosed)
{
    // way labels each failure message, so a broken case can be told apart from the others.
    struct Case {
        const char* way;
        std::function<void(TOKRightDlg&)> close;
        int result;
    };
    const Case cases[] = {
        {"Enter in the edit field", [](TOKRightDlg& d) { QTest::keyClick(LineEdit(d), Qt::Key_Return); }, mrOk},
        {"keypad Enter", [](TOKRightDlg& d) { QTest::keyClick(LineEdit(d), Qt::Key_Enter); }, mrOk},
        {"Esc in the edit field", [](TOKRightDlg& d) { QTest::keyClick(LineEdit(d), Qt::Key_Escape); }, mrCancel},
        {"clicking OK", [](TOKRightDlg& d) { QTest::mouseClick(d.OKBtn->Widget(PlatformOnly()), Qt::LeftButton); }, mrOk},
        {"clicking Cancel", [](TOKRightDlg& d) { QTest::mouseClick(d.CancelBtn->Widget(PlatformOnly()), Qt::LeftButton); }, mrCancel},
        {"Enter on the focused Cancel button",
         [](TOKRightDlg& d) {
             // Focus is moved first so that Return goes to Cancel, not to the edit field. The
             // expected mrCancel shows that the focused button wins over the default OK button.
             d.CancelBtn->Widget(PlatformOnly())->setFocus();
             QTest::keyClick(d.CancelBtn->Widget(PlatformOnly()), Qt::Key_Return);
         },
         mrCancel},
        {"the close box", [](TOKRightDlg& d) { d.Widget(PlatformOnly())->close(); }, mrCancel},
    };
    for (const Case& c : cases) {
        // The callback has to be registered before ShowModal, because ShowModal does not return
        // until the dialog ends.
        AnswerNextModal([&](QWidget*) { c.close(dialog); });
        EXPECT_EQ(dialog.ShowModal(), c.result) << c.way;
        // The dialog must also be hidden after every way of ending it, not only report a result.
        EXPECT_FALSE(dialog.Widget(PlatformOnly())->isVisible()) << c.way;
        QApplication::processEvents();  // the host window takes the keyboard back, as between two renames
    }
}

TEST_F(RenameDialog, EveryShowingFocusesTheEditWithTheWholeTextSelected)
{
    // A name with spaces checks that the whole text is selected, not just one word or the part
    // before the extension.
    for (const char* name : {"IMG_0001.jpg", "b.jpg", "a name with spaces.jpg"}) {
        dialog.Edit1->SetText(name);
        AnswerNextModal([&](QWidget*) {
            EXPECT_EQ(QApplication::focusWidget(), LineEdit(dialog)) << name;
            EXPECT_EQ(LineEdit(dialog)->selectedText().toStdString(), name);
            // Leave by mouse, which takes the focus and the selection away from the field.
            QTest::mouseClick(dialog.CancelBtn->Widget(PlatformOnly()), Qt::LeftButton);
        });
        EXPECT_EQ(dialog.ShowModal(), mrCancel);
        // Lets the host take focus back, so the next showing's focus and selection come from
        // ShowModal itself and not from the previous one.
        QApplication::processEvents();
    }
}

TEST_F(RenameDialog, TypingReplacesTheNameAndTheTextComesBackAsTyped)
{
    dialog.Edit1->SetText("a.jpg");
    AnswerNextModal([&](QWidget*) {
        // The whole of "a.jpg" is selected on showing, so the first typed key replaces it. Leading
        // and trailing spaces and the upper-case extension must come back unchanged.
        QTest::keyClicks(QApplication::focusWidget(), "  new name.JPG ");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(dialog.ShowModal(), mrOk);
    EXPECT_EQ(dialog.Edit1->Text(), "  new name.JPG ");
}

TEST_F(RenameDialog, IsCentredOnTheScreenNotAtItsStoredPosition)
{
    // availableGeometry leaves out panels and taskbars, so this is the centre the dialog is
    // expected to use.
    QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    AnswerNextModal([&](QWidget* shown) {
        QPoint centre = shown->geometry().center();
        // within the width of a window frame, which is not known before the first showing
        EXPECT_LE(std::abs(centre.x() - screen.center().x()), 4);
        EXPECT_LE(std::abs(centre.y() - screen.center().y()), 4);
        // Closing through the close box ends ShowModal; its result is not checked here.
        shown->close();
    });
    dialog.ShowModal();
}
