// Widget state rules: slider values and notifications, image fill and native size, and
// rich-text parsing into runs.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiTestSupport.h"

namespace engine {
namespace {

using test::MakeRect;
using test::MakeTarget;

// Checks the state rules of sliders, images and rich text through their public calls. The slider
// and image tests share a canvas made in SetUp and place their widgets on it, driving them by
// setters or by a pointer gesture. The rich-text tests need no canvas: they give markup to a Text
// in a world of their own and compare the plain text and the runs with a table.
class Widgets : public test::UiTest {
public:
    // The base sets the 1920x1080 screen first, so the canvas has scale 1 and the pixel positions
    // given to Gesture equal canvas units.
    void SetUp() override {
        UiTest::SetUp();
        canvas = MakeCanvas();
    }
    Canvas* canvas = nullptr;
};

TEST_F(Widgets, SliderNotifiesOncePerActualChange) {
    Image* bg = MakeTarget("Slider", &canvas->transform(), {500, 500}, {400, 40});
    auto* slider = bg->gameObject().AddComponent<Slider>();
    std::vector<float> seen;
    slider->onValueChanged.AddListener([&seen](float v) { seen.push_back(v); });

    struct Step {
        float set;
        bool notify;
        float expectedValue;
        bool expectEvent;
    };
    // The rows run in order on one slider, so each starts from the value the row above left. The
    // 7.0 row expects no event only because the 5.0 row already brought the value to 1.
    const Step steps[] = {
        {0.25f, true, 0.25f, true},   // a change
        {0.25f, true, 0.25f, false},  // same value again
        {5.0f, true, 1.0f, true},     // clamped to max
        {7.0f, true, 1.0f, false},    // clamped to the same max: no change
        {0.5f, false, 0.5f, false},   // without notify
        {-1.0f, true, 0.0f, true},    // clamped to min
    };
    for (const Step& s : steps) {
        // `seen` keeps growing over the rows, so the events of one row are the growth since this
        // count.
        const std::size_t before = seen.size();
        if (s.notify) {
            slider->SetValue(s.set);
        } else {
            slider->SetValueWithoutNotify(s.set);
        }
        EXPECT_FLOAT_EQ(slider->value(), s.expectedValue) << "set " << s.set;
        EXPECT_EQ(seen.size() - before, s.expectEvent ? 1u : 0u) << "set " << s.set;
        if (s.expectEvent) {
            EXPECT_FLOAT_EQ(seen.back(), s.expectedValue);
        }
    }

    slider->SetMaxValue(10.0f);
    slider->SetWholeNumbers(true);
    // Drops the events of the rows above and of the two range changes, so that only the next two
    // calls are counted.
    seen.clear();
    slider->SetValue(3.4f);
    slider->SetValue(3.2f);  // rounds to the same 3
    EXPECT_EQ(seen, std::vector<float>{3.0f});
}

TEST_F(Widgets, SliderFollowsThePointerAndLaysOutItsFill) {
    Image* bg = MakeTarget("Slider", &canvas->transform(), {500, 500}, {400, 40});
    auto* slider = bg->gameObject().AddComponent<Slider>();
    RectTransform* fill =
        MakeRect("Fill", bg->rectTransform(), {{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
    // The slider has to be told which rectangle is its fill; being a child is not what links them
    // here.
    slider->fillRect = fill;
    int events = 0;
    slider->onValueChanged.AddListener([&events](float) { ++events; });

    // The slider spans x 300..700. Press at a quarter, drag to three quarters, then past the end.
    Gesture(0, {{400, 500}, {600, 500}, {900, 500}});
    EXPECT_FLOAT_EQ(slider->value(), 1.0f);
    // The press gives (400 - 300) / 400 = 0.25, the first move 0.75, and the second is clamped to
    // 1. The release happens at the same point, so the value stays and no fourth event comes.
    EXPECT_EQ(events, 3);
    slider->SetValue(0.25f);
    Vector3 corners[4];
    fill->GetWorldCorners(corners);
    // 300 + 0.25 * 400 = 400. The corners are read without a world step, so SetValue itself must
    // make the new layout visible.
    EXPECT_NEAR(corners[2].x, 400.0f, 1e-3f) << "fill ends at a quarter";
}

TEST_F(Widgets, ImageFillAmountIsClampedAndNativeSizeUsesTheSprite) {
    Image* image = MakeTarget("Meter", &canvas->transform(), {500, 500}, {10, 10});
    image->type = Image::Type::Filled;
    // Amounts outside 0 to 1 are pulled to the nearer end, and the getter returns the clamped
    // amount.
    for (const auto& [in, out] : {std::pair{0.4f, 0.4f}, {1.5f, 1.0f}, {-0.2f, 0.0f}}) {
        image->SetFillAmount(in);
        EXPECT_FLOAT_EQ(image->fillAmount(), out) << in;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->width = 64;
    sprite->height = 32;
    image->sprite = sprite;
    image->SetNativeSize();
    EXPECT_EQ(image->rectTransform()->rect().size(), Vector2(64, 32));

    // With stretched anchors the rectangle still ends up at the sprite's size.
    RectTransform* stretched =
        MakeRect("Stretched", &canvas->transform(), {{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {}});
    Image* other = stretched->gameObject().AddComponent<Image>();
    other->sprite = sprite;
    // These anchors span 960x540, and sizeDelta is added to that span, so reaching 64x32 takes a
    // sizeDelta of (-896, -508). Simply storing the sprite's size there would give 1024x572.
    other->SetNativeSize();
    EXPECT_EQ(stretched->rect().size(), Vector2(64, 32));
}

struct RunExpect {
    std::string text;
    // Says whether a colour tag covers the run. `color` is compared even when this is false, so
    // the table then holds white, the colour an untagged run reports.
    bool hasColor;
    Color color;
    bool bold;
};

struct RichCase {
    const char* name;
    const char* input;
    // The input without the tags that were understood; a tag that is not understood stays in it
    // letter for letter.
    const char* plain;
    std::vector<RunExpect> runs;
};

// In "<color=red>a<b>b</b></color>c" the tags cut the text into three runs: "a" is red, "b" keeps
// the red and adds bold, and "c" is back to the defaults.
const RichCase kRich[] = {
    {"Plain", "120/500", "120/500", {{"120/500", false, Color::white, false}}},
    {"HexColour",
     "Cash <color=#00FF00>120</color>/500",
     "Cash 120/500",
     {{"Cash ", false, Color::white, false},
      {"120", true, Color::green, false},
      {"/500", false, Color::white, false}}},
    {"NamedColourAndNestedBold",
     "<color=red>a<b>b</b></color>c",
     "abc",
     {{"a", true, Color::red, false},
      {"b", true, Color::red, true},
      {"c", false, Color::white, false}}},
    {"UnknownTagStaysAsText",
     "a <wave>b",
     "a <wave>b",
     {{"a <wave>b", false, Color::white, false}}},
    {"StrayCloseStaysAsText", "a</b>", "a</b>", {{"a</b>", false, Color::white, false}}},
    {"BadColourStaysAsText",
     "<color=#XYZ>a",
     "<color=#XYZ>a",
     {{"<color=#XYZ>a", false, Color::white, false}}},
    {"UnclosedTagAppliesToTheEnd", "<b>bold", "bold", {{"bold", false, Color::white, true}}},
};

class RichText : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichText, ParsesIntoRuns) {
    test::TestWorld world;
    auto* text = world.Create("Label")->AddComponent<Text>();
    text->SetText(GetParam().input);
    EXPECT_EQ(text->plainText(), GetParam().plain);
    const auto& runs = text->runs();
    // The loop below uses one index for both lists, so a difference in length has to end the test
    // here.
    ASSERT_EQ(runs.size(), GetParam().runs.size());
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const RunExpect& e = GetParam().runs[i];
        // start and length count characters of the plain text, not of the input. In "Cash 120/500"
        // the coloured run starts at 5 and is 3 long.
        EXPECT_EQ(text->plainText().substr(runs[i].start, runs[i].length), e.text) << i;
        EXPECT_EQ(runs[i].hasColor, e.hasColor) << i;
        EXPECT_EQ(text->RunColor(runs[i]), e.color) << i;
        EXPECT_EQ(runs[i].bold, e.bold) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Tags, RichText, ::testing::ValuesIn(kRich),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(RichTextOff, KeepsTagsAsWritten) {
    test::TestWorld world;
    auto* text = world.Create("Label")->AddComponent<Text>();
    text->SetSupportRichText(false);
    text->SetText("<b>x</b>");
    EXPECT_EQ(text->plainText(), "<b>x</b>");
    // Stops the test before runs()[0] is read if there is no run.
    ASSERT_EQ(text->runs().size(), 1u);
    EXPECT_FALSE(text->runs()[0].bold);
}

}  // namespace
}  // namespace engine
