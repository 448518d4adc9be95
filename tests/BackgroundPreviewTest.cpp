#include <QApplication>
#include <QWidget>

#include <chrono>
#include <thread>

#include "platform/detail/PlatformOnly.h"
#include "platform/graphics/BackgroundDecoder.h"
#include "platform/graphics/JpegImage.h"
#include "tests/support/PaneFixture.h"
#include "tests/support/PicturesArrived.h"

// The preview decodes in the background: the picture under the pointer is the only one that ever
// shows, whatever order the decodes end in.
class BackgroundPreview : public PaneFixture {
protected:
    static constexpr std::uint32_t kRed = 0xE02020;
    static constexpr std::uint32_t kBlue = 0x2040E0;
    static constexpr std::uint32_t kGreen = 0x20C040;

    QRgb Centre() const
    {
        const QImage shot = left_.image->Widget(PlatformOnly())->grab().toImage();
        return shot.pixel(shot.width() / 2, shot.height() / 2);
    }

    static bool Near(QRgb actual, std::uint32_t expected)
    {
        return std::abs(qRed(actual) - int(expected >> 16 & 0xFF)) <= 16 && std::abs(qGreen(actual) - int(expected >> 8 & 0xFF)) <= 16
               && std::abs(qBlue(actual) - int(expected & 0xFF)) <= 16;
    }

    // Waits, handling no event, until a decode has ended whose outcome is on its way.
    static void UntilADecodeEnds(long before)
    {
        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (CountBackgroundDecodes().ranToEnd == before && std::chrono::steady_clock::now() < giveUp)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::shared_ptr<TGraphic> Shown() const { return left_.image->Picture().SharedGraphic(); }
};

// The older decode ended first, and its bitmap was on its way when the pointer moved on: it is
// thrown away, never painted, and the newer picture shows.
TEST_F(BackgroundPreview, ADecodeThatEndsAfterTheNextHoverIsNeverPainted)
{
    Photo("photos/a.jpg", 1200, 800, kRed);
    Photo("photos/b.jpg", 1200, 800, kBlue);
    left_.list->SetDirectory(Path("photos"));
    const BackgroundDecodeCounts before = CountBackgroundDecodes();
    left_.list->ShowPicture(0);
    Centre();  // painted: its decode starts
    const std::shared_ptr<TGraphic> passedOver = Shown();
    UntilADecodeEnds(before.ranToEnd);
    left_.list->ShowPicture(1);
    for (int round = 0; round < 3; ++round) {
        UntilPicturesArrive();
        EXPECT_TRUE(Near(Centre(), kBlue)) << std::hex << Centre();
    }
    EXPECT_TRUE(static_cast<TJPEGImage&>(*passedOver).Bitmap().isNull());
    EXPECT_EQ(CountBackgroundDecodes().thrownAway, before.thrownAway + 1);
    EXPECT_TRUE(reports_.empty());
}

// Passed over before its decode ended, a picture is never painted, nor is its decode finished.
TEST_F(BackgroundPreview, PicturesPassedOverAreNeverPainted)
{
    Photo("photos/a.jpg", 2400, 1600, kRed);
    Photo("photos/b.jpg", 2400, 1600, kGreen);
    Photo("photos/c.jpg", 640, 480, kBlue);
    left_.list->SetDirectory(Path("photos"));
    std::vector<std::shared_ptr<TGraphic>> passedOver;
    for (int entry : {0, 1}) {
        left_.list->ShowPicture(entry);
        Centre();  // painted: its decode starts
        passedOver.push_back(Shown());
    }
    left_.list->ShowPicture(2);
    UntilPicturesArrive();
    EXPECT_TRUE(Near(Centre(), kBlue)) << std::hex << Centre();
    for (const auto& graphic : passedOver)
        EXPECT_TRUE(static_cast<TJPEGImage&>(*graphic).Bitmap().isNull());
    EXPECT_FALSE(left_.image->SharpPictureOwed());
}

// A decode that fails in the background is reported once, in words, and leaves nothing on screen.
TEST_F(BackgroundPreview, ADecodeFailureIsReportedOnce)
{
    std::filesystem::create_directories(Path("photos"));
    // A readable header, but the decoder would need more than its bound for a progressive file's scans.
    std::vector<unsigned char> jpeg = MakeJpeg({.width = 640, .height = 480, .progressive = true, .solid = kRed});
    WriteBytes(Path("photos/a.jpg"), WithClaimedSize(jpeg, 20000, 20000));
    left_.list->SetDirectory(Path("photos"));
    RunReportingErrors([&] { left_.list->ShowPicture(0); });
    EXPECT_TRUE(reports_.empty()) << "the header is fine: loading does not fail";
    UntilPicturesArrive();
    UntilPicturesArrive();
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_NE(reports_.front().find("too large to show"), std::string::npos) << reports_.front();
    EXPECT_FALSE(Near(Centre(), kRed));
}

// The control goes while its decode runs: the decode's end finds nobody and does nothing.
TEST_F(BackgroundPreview, ThePreviewMayCloseWhileItsPictureDecodes)
{
    Photo("photos/a.jpg", 2400, 1600, kRed);
    left_.list->SetDirectory(Path("photos"));
    left_.list->ShowPicture(0);
    Centre();  // painted: its decode starts
    form_.reset();
    UntilPicturesArrive();
    EXPECT_TRUE(reports_.empty());
}

// Resting on an entry, the pictures around it are decoded ahead: moving to one paints it at once,
// with no decode of its own; a file changed since is decoded again.
TEST_F(BackgroundPreview, NeighboursDecodedAheadPaintAtOnceUnlessChanged)
{
    Photo("photos/a.jpg", 1200, 800, kRed);
    Photo("photos/b.jpg", 1200, 800, kGreen);
    Photo("photos/c.jpg", 800, 1200, kBlue);
    left_.list->SetDirectory(Path("photos"));
    Hover(left_.list, 1);
    UntilDecodedAhead(*left_.image);

    for (int entry : {2, 0}) {
        const long started = CountBackgroundDecodes().started;
        Hover(left_.list, entry);
        EXPECT_TRUE(Near(Centre(), entry == 2 ? kBlue : kRed)) << entry << std::hex << " " << Centre();
        EXPECT_FALSE(left_.image->SharpPictureOwed()) << entry;
        EXPECT_EQ(CountBackgroundDecodes().started, started) << entry;
    }

    Hover(left_.list, 1);
    UntilDecodedAhead(*left_.image);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));  // file times tick coarsely
    Photo("photos/c.jpg", 800, 1200, kGreen);  // edited in place: a later time
    Hover(left_.list, 2);
    UntilPicturesArrive();
    EXPECT_TRUE(Near(Centre(), kGreen)) << std::hex << Centre();
    EXPECT_TRUE(reports_.empty());
}

// The pointer comes faster than the decode ahead of the next entry: that decode is the one the
// picture waits for, not a second one.
TEST_F(BackgroundPreview, ADecodeAheadStillRunningServesThePictureWhenShown)
{
    Photo("photos/a.jpg", 2400, 1600, kRed);
    Photo("photos/b.jpg", 2400, 1600, kGreen);
    Photo("photos/c.jpg", 2400, 1600, kBlue);
    left_.list->SetDirectory(Path("photos"));
    const long before = CountBackgroundDecodes().started;
    Hover(left_.list, 1);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // b's own decode has ended (else b would be decoded again ahead of c) and the one of c ahead began.
    while ((left_.image->SharpPictureOwed() || CountBackgroundDecodes().started < before + 2)
           && std::chrono::steady_clock::now() < giveUp)
        QApplication::processEvents();
    Hover(left_.list, 2);
    UntilDecodedAhead(*left_.image);
    EXPECT_TRUE(Near(Centre(), kBlue)) << std::hex << Centre();
    EXPECT_EQ(CountBackgroundDecodes().started, before + 3) << "b, then a and c ahead, and nothing more";
    EXPECT_TRUE(reports_.empty());
}

// The list goes while its preview still decodes its neighbours ahead (under the sanitizers, a use of
// the list after its end fails this).
TEST_F(BackgroundPreview, TheListMayGoWhileItsNeighboursAreDecodedAhead)
{
    Photo("photos/a.jpg", 1200, 800, kRed);
    Photo("photos/b.jpg", 1200, 800, kGreen);
    left_.list->SetDirectory(Path("photos"));
    Hover(left_.list, 0);
    delete left_.list;
    UntilDecodedAhead(*left_.image);
    EXPECT_FALSE(left_.image->DecodingAhead());
    EXPECT_TRUE(reports_.empty());
}
