// With Auto Show off, the menu acts on what is highlighted: a right-click outside the selection selects
// that entry alone (and shows it) before the menu opens; one on the selection keeps it.
#include "tests/qpa/WindowInput.h"

class RightClick : public WindowInput {
protected:
    void SetUp() override
    {
        WindowInput::SetUp();
        NumberedPhotos("Inbox", 5);
        left_.list->SetDirectory(Path("Inbox"));
        Menu(left_.list, 0, Qt::Key_A);  // Auto Show off: multiple selection
    }
};

TEST_F(RightClick, TheMenuDeletesWhatIsHighlighted)
{
    struct Case {
        const char* what;
        std::vector<int> picked;  // clicked, then Ctrl-clicked (entry numbers, 1-based)
        int rightClicked;
        std::vector<int> deleted;
    };
    const Case cases[] = {
        {"one selected, another right-clicked", {2}, 4, {4}},
        {"one selected and right-clicked", {2}, 2, {2}},
        {"two selected, one of them right-clicked", {1, 3}, 3, {1, 3}},
        {"two selected, another right-clicked", {1, 3}, 5, {5}},
    };
    for (const Case& c : cases) {
        ClickOn(left_.list, c.picked[0] - 1);
        for (std::size_t i = 1; i < c.picked.size(); ++i)
            ClickOn(left_.list, c.picked[i] - 1, Qt::ControlModifier);

        std::vector<std::string> highlighted;
        Menu(left_.list, c.rightClicked - 1, Qt::Key_D, [&] {
            highlighted = SelectedNames(left_.list);
            if (c.deleted.size() == 1)
                EXPECT_TRUE(Near(PreviewColour(left_), kColours[c.deleted[0] - 1])) << c.what;
        });
        std::vector<std::string> expected, left;
        for (int n = 1; n <= 5; ++n)
            (std::find(c.deleted.begin(), c.deleted.end(), n) != c.deleted.end() ? expected : left).push_back(P(n));
        EXPECT_EQ(highlighted, expected) << c.what << ": the highlight when the menu is open";
        EXPECT_EQ(Entries(Path("Inbox")), left) << c.what;
        EXPECT_EQ(Names(left_.list), left) << c.what;
        EXPECT_TRUE(reports_.empty()) << c.what << ": " << reports_.front();
        TearDown();
        SetUp();
    }
}
