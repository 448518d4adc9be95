// Scanning a list with the pointer: the highlight follows at once, the picture under a resting pointer
// is the one shown, and a neighbour decoded ahead is sharp as soon as the pointer reaches it.
#include "platform/detail/PlatformOnly.h"
#include "tests/qpa/WindowInput.h"

namespace {
constexpr std::uint32_t kColours[] = {0xE02020, 0x20C040, 0x2040E0, 0xE0C020, 0xC020C0};
}

class HoverScan : public WindowInput {
protected:
    void SetUp() override
    {
        WindowInput::SetUp();
        for (int i = 0; i < 5; ++i)
            Photo("photos/" + std::to_string(i) + ".jpg", 1200, 800, kColours[i]);
        left_.list->SetDirectory(Path("photos"));
    }

    // What the preview shows right now, without waiting for anything.
    QRgb ShownNow() const
    {
        QImage shot = left_.image->Widget(PlatformOnly())->grab().toImage();
        return shot.pixel(shot.width() / 2, shot.height() / 2);
    }
};

TEST_F(HoverScan, TheNextEntryDecodedAheadIsSharpOnArrival)
{
    MoveOver(left_.list, 1);
    UntilDecodedAhead(*left_.image);  // the pointer rests: the neighbours are decoded meanwhile
    for (int entry : {2, 3}) {
        MoveOver(left_.list, entry);
        EXPECT_EQ(left_.list->ItemIndex(), entry);
        EXPECT_TRUE(Near(ShownNow(), kColours[entry])) << entry << std::hex << " " << ShownNow();
        UntilDecodedAhead(*left_.image);
    }
    EXPECT_TRUE(reports_.empty());
}

TEST_F(HoverScan, AfterAQuickScanThePictureUnderTheRestingPointerShows)
{
    for (int entry : {0, 1, 2, 3, 4, 3})
        MoveOver(left_.list, entry);
    EXPECT_EQ(left_.list->ItemIndex(), 3);
    EXPECT_TRUE(Near(PreviewColour(left_), kColours[3])) << std::hex << PreviewColour(left_);
    for (int round = 0; round < 3; ++round) {
        UntilPicturesArrive();
        EXPECT_TRUE(Near(ShownNow(), kColours[3])) << "an older decode showed up late";
    }
    EXPECT_TRUE(reports_.empty());
}
