// Typing the first letters of a name in a list goes to it and shows it, as the arrow keys do.
#include "tests/qpa/WindowInput.h"

#include "platform/detail/PlatformOnly.h"
#include "platform/widgets/TypeAhead.h"

namespace {
// The names mix upper and lower case, a non-ASCII letter and digits, and each has its own colour,
// so a step can check both which name became current and that the preview painted that photo.
const std::vector<std::pair<std::string, std::uint32_t>> kPhotos = {
    {"IMG_0001.JPG", 0xff0000}, {"IMG_0002.JPG", 0x00ff00}, {"beach.jpg", 0x0000ff},
    {"Boat.jpg", 0xffff00},     {"café.jpg", 0x00ffff},     {"Cat.jpg", 0xff00ff}};
}

// Puts the six photos in folder "one", shows it in the left list and gives that list keyboard
// focus before any test types into it.
class TypeAheadInList : public WindowInput {
protected:
    void SetUp() override
    {
        WindowInput::SetUp();
        for (const auto& [name, colour] : kPhotos)
            Photo("one/" + name, 64, 48, colour);
        left_.list->SetDirectory(Path("one"));
        left_.list->Widget(PlatformOnly())->setFocus();
    }
    // Name of the current entry, read through the list's item index.
    std::string Current() const { return left_.list->Items()[left_.list->ItemIndex()]; }
    // Looks up a photo's colour by exact name; a name not in kPhotos gives 0.
    std::uint32_t ColourOf(const std::string& name) const
    {
        for (const auto& [n, colour] : kPhotos)
            if (n == name)
                return colour;
        return 0;
    }
    void Type(const char* text) { QTest::keyClicks(left_.list->Widget(PlatformOnly()), QString::fromUtf8(text)); }
    // Waits longer than Qt's keyboard input interval, so the next letters begin a new search
    // instead of extending the text typed before.
    void Pause() { QTest::qWait(QApplication::keyboardInputInterval() + 100); }
};

TEST_F(TypeAheadInList, GoesToTheNameTypedAndShowsIt)
{
    ASSERT_EQ(Names(left_.list), (std::vector<std::string>{"beach.jpg", "Boat.jpg", "café.jpg", "Cat.jpg",
                                                           "IMG_0001.JPG", "IMG_0002.JPG"}));
    struct Step {
        const char* typed;
        bool pauseBefore;
        const char* current;
    };
    // A step with pauseBefore false continues the text typed so far: "ca" then "t" is searched as
    // "cat" and lands on Cat.jpg, while the same letter typed again steps to the next name with it
    // and wraps.
    const Step steps[] = {
        {"b", true, "beach.jpg"},
        {"b", false, "Boat.jpg"},       // the same letter again: the next name with it
        {"b", false, "beach.jpg"},      // and around
        {"ca", true, "café.jpg"},
        {"t", false, "Cat.jpg"},        // "cat"
        {"img_0002", true, "IMG_0002.JPG"},
        {"x", true, "IMG_0002.JPG"},    // no name starts so: the list stays
        {"CAF", true, "café.jpg"},
    };
    for (const Step& step : steps) {
        if (step.pauseBefore)
            Pause();
        Type(step.typed);
        EXPECT_EQ(Current(), step.current) << step.typed;
        EXPECT_TRUE(Near(PreviewColour(left_), ColourOf(step.current))) << step.typed;
    }
    EXPECT_TRUE(reports_.empty()) << reports_.front();
}

// With Auto Show off it moves the caret and selects that name alone, as an arrow key does.
TEST_F(TypeAheadInList, InMultiSelectionSelectsTheNameAlone)
{
    // Turns Auto Show off through the menu, then a click and a Shift-click make a two-entry
    // selection for the typed letter to replace.
    Menu(left_.list, 0, Qt::Key_A);
    ClickOn(left_.list, 0);
    ClickOn(left_.list, 1, Qt::ShiftModifier);
    ASSERT_EQ(SelectedNames(left_.list).size(), 2u);
    left_.list->Widget(PlatformOnly())->setFocus();
    Pause();
    Type("i");
    EXPECT_EQ(Current(), "IMG_0001.JPG");
    EXPECT_EQ(SelectedNames(left_.list), std::vector<std::string>{"IMG_0001.JPG"});
}

// FindTyped takes the entries, the text typed so far and the current index, and answers an index
// or -1: "a" from 1 stays out of range for "aa", which is expected back at 0 as a repeated letter
// wrapping, "a1" from 0 keeps the current entry since it still matches, "été" is expected to match
// "ÉTÉ.jpg", and no match, empty text or an empty list give -1.
TEST(FindTyped, Table)
{
    const std::vector<std::string> items = {"a1.jpg", "A2.jpg", "b.jpg", "ÉTÉ.jpg"};
    struct Case {
        const char* typed;
        int current;
        int found;
    } cases[] = {
        {"a", -1, 0}, {"a", 0, 1}, {"aa", 1, 0}, {"a2", 0, 1}, {"a1", 0, 0},
        {"été", 0, 3}, {"z", 2, -1}, {"", 0, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindTyped(items, c.typed, c.current), c.found) << c.typed << " from " << c.current;
    EXPECT_EQ(FindTyped({}, "a", -1), -1);
}
