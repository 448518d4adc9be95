// The zoom window's shortcuts as keys pressed on it: Ctrl+P prints the picture, Ctrl+C closes it.
#include "tests/qpa/WindowInput.h"

#include "platform/detail/PlatformOnly.h"
#include "platform/graphics/PrintImage.h"
#include "windows/ZoomInFm.h"

// On teardown PrintToPdfFile is called once more before the base teardown, replacing the output
// path the test set.
class ZoomKeys : public WindowInput {
protected:
    void TearDown() override
    {
        PrintToPdfFile("");
        WindowInput::TearDown();
    }
};

TEST_F(ZoomKeys, CtrlPPrintsThePictureShownAndCtrlCCloses)
{
    Photo("one/a.jpg", 64, 48, 0x00ff00);
    Photo("one/b.jpg", 40, 60, 0xff0000);
    left_.list->SetDirectory(Path("one"));
    const std::string pdf = Path("printed.pdf");
    // The PDF path is set before the zoom window opens, so Ctrl+P writes its page there.
    PrintToPdfFile(pdf);

    MoveOver(left_.list, 1);
    // A double-click on entry 1, b.jpg (40 x 60, red, portrait), opens the zoom window that
    // ZoomInFm points to.
    QTest::mouseDClick(Window(), Qt::LeftButton, Qt::NoModifier, Row(left_.list, 1));
    QApplication::processEvents();
    ASSERT_NE(ZoomInFm, nullptr);
    QWidget* zoom = ZoomInFm->Widget(PlatformOnly());
    ASSERT_TRUE(zoom->isVisible());

    QTest::keyClick(zoom, Qt::Key_P, Qt::ControlModifier);
    QApplication::processEvents();
    ASSERT_TRUE(reports_.empty()) << reports_.front();
    ASSERT_TRUE(Exists(pdf));
    // The page, back as pixels: the red picture, portrait, fitted to the page.
    const std::string png = Path("page");
    // pdftoppm renders the single page at 20 dpi into png with ".png" added; a non-zero exit
    // status stops the test.
    ASSERT_EQ(system(("pdftoppm -r 20 -png -singlefile '" + pdf + "' '" + png + "'").c_str()), 0);
    QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    // A quarter of the way in from the corner lies inside the portrait picture fitted to the page,
    // so it must be red.
    EXPECT_TRUE(Near(page.pixel(page.width() / 4, page.height() / 4), 0xff0000));
    EXPECT_TRUE(zoom->isVisible());

    QTest::keyClick(zoom, Qt::Key_C, Qt::ControlModifier);
    QApplication::processEvents();
    EXPECT_FALSE(zoom->isVisible());
}
