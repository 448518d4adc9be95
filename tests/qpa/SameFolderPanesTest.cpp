// Each pane is its own, even on one folder: order, selection and preview; and the preview box each
// pane was given is where its pictures are fitted.
#include "platform/detail/PlatformOnly.h"
#include "tests/qpa/WindowInput.h"

#include <dirent.h>

namespace {
// The folder's own order of its JPEG names, as an unsorted list shows them.
std::vector<std::string> FolderOrder(const std::string& folder)
{
    std::vector<std::string> names;
    DIR* dir = opendir(folder.c_str());
    while (dirent* entry = readdir(dir))
        if (std::string name = entry->d_name; name.ends_with(".jpg"))
            names.push_back(name);
    closedir(dir);
    return names;
}
}

class SameFolderPanes : public WindowInput {};

TEST_F(SameFolderPanes, KeepTheirOwnOrderSelectionAndPreview)
{
    const std::vector<std::pair<std::string, std::uint32_t>> photos = {
        {"e.jpg", 0xff0000}, {"d.jpg", 0x00ff00}, {"c.jpg", 0x0000ff}, {"b.jpg", 0xffff00}, {"a.jpg", 0x00ffff}};
    for (const auto& [name, colour] : photos)
        Photo("Inbox/" + name, 64, 48, colour);
    auto colourOf = [&](const std::string& name) {
        for (const auto& [n, colour] : photos)
            if (n == name)
                return colour;
        return 0u;
    };
    left_.list->SetDirectory(Path("Inbox"));
    right_.list->SetDirectory(Path("Inbox"));

    Menu(right_.list, 0, Qt::Key_S);  // the right pane in the folder's own order
    const std::vector<std::string> sorted = {"a.jpg", "b.jpg", "c.jpg", "d.jpg", "e.jpg"};
    EXPECT_EQ(Names(left_.list), sorted);
    EXPECT_EQ(Names(right_.list), FolderOrder(Path("Inbox")));

    MoveOver(left_.list, 1);
    MoveOver(right_.list, 3);
    const std::string rightShown = right_.list->Items()[3];
    EXPECT_TRUE(Near(PreviewColour(left_), colourOf("b.jpg")));
    EXPECT_TRUE(Near(PreviewColour(right_), colourOf(rightShown))) << rightShown;
    EXPECT_EQ(left_.list->ItemIndex(), 1);
    EXPECT_EQ(right_.list->ItemIndex(), 3);

    // A selection in one pane is not the other's.
    Menu(left_.list, 1, Qt::Key_A);
    ClickOn(left_.list, 0);
    ClickOn(left_.list, 4, Qt::ShiftModifier);
    EXPECT_EQ(SelectedNames(left_.list), sorted);
    EXPECT_EQ(SelectedNames(right_.list), std::vector<std::string>{rightShown});
    EXPECT_TRUE(Near(PreviewColour(right_), colourOf(rightShown)));
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// A picture is fitted into the box the pane's image had when the list was linked to it (8, 248,
// 184 x 192 in the panel): to its width when landscape, to its height when portrait.
TEST_F(SameFolderPanes, PicturesAreFittedToTheLinkedPreviewBox)
{
    Photo("Inbox/landscape.jpg", 640, 480, 0xff0000);
    Photo("Inbox/portrait.jpg", 480, 640, 0x0000ff);
    left_.list->SetDirectory(Path("Inbox"));
    struct Case {
        int row;
        int width, height;
        std::uint32_t colour;
    };
    for (const Case& c : {Case{0, 184, 138, 0xff0000}, Case{1, 144, 192, 0x0000ff}, Case{0, 184, 138, 0xff0000}}) {
        MoveOver(left_.list, c.row);
        QWidget* image = left_.image->Widget(PlatformOnly());
        EXPECT_EQ(image->geometry(), QRect(8, 248, c.width, c.height)) << c.row;
        EXPECT_TRUE(Near(PreviewColour(left_), c.colour)) << c.row;
    }
}
