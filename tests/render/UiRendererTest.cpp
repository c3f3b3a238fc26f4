// The UI over the frame: anchoring, the reference-resolution scale, fills and text.
#include <gtest/gtest.h>

#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/render/RenderFixture.h"

#include <epoxy/gl.h>

namespace engine::test {
namespace {

// Draws small canvases with the real UI renderer into a test frame and checks the outcome by
// reading pixels back. SetUp builds a scaled canvas for a screen of the frame's size; a test hangs
// elements on it through Rect or FullScreenImage, then Draw clears the frame, renders the UI and
// returns the capture. Draw may be called again after elements change, as the sibling test does.
// Elements are laid out in reference units with y up, while captured pixels count from the
// top-left corner, so a top anchor shows at small y.
class UiRendererTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        // A skip in the base SetUp returns only from that call, so it has to be checked again here
        // before anything is built.
        if (IsSkipped()) return;
        Screen::SetSize(kRenderWidth, kRenderHeight);
        GameObject* go = GameObject::CreateWith<RectTransform>("Canvas");
        go->AddComponent<CanvasScaler>();
        canvas = go->AddComponent<Canvas>();
    }
    // Runs for skipped tests too. The screen size is global and would otherwise carry over into
    // later tests.
    void TearDown() override { Screen::ResetSize(); }

    /// A rectangle in canvas units (1920×1080 reference) under the canvas.
    RectTransform* Rect(Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 size,
                        Vector2 position = {}) {
        GameObject* go = GameObject::CreateWith<RectTransform>("Element", &canvas->transform());
        // The cast is unchecked: it holds because the object was created with a RectTransform as
        // its transform.
        auto* rt = static_cast<RectTransform*>(&go->transform());
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(size);
        rt->SetAnchoredPosition(position);
        return rt;
    }
    // Anchors on opposite corners with a zero size delta stretch the rectangle over the whole
    // canvas, whatever the screen size.
    Image* FullScreenImage(const Color& color) {
        Image* image =
            Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0})->gameObject().AddComponent<Image>();
        image->color = color;
        return image;
    }

    CapturedImage Draw() {
        // Opaque black, so a pixel no element touches compares equal to {0, 0, 0, 255}.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ui.Draw(batch(), &fonts(), textures(), kRenderWidth, kRenderHeight, stats);
        CapturedImage image = Capture();
        SaveForInspection(image);
        return image;
    }

    Canvas* canvas = nullptr;
    UiRenderer ui;
};

TEST_F(UiRendererTest, ImageAnchoredToACornerShowsThereAtTheCanvasScale) {
    // 300×200 reference units are 30×20 pixels on a screen a tenth of the reference.
    Image* image = Rect({1, 1}, {1, 1}, {1, 1}, {300, 200})->gameObject().AddComponent<Image>();
    image->color = Color::green;
    const CapturedImage frame = Draw();
    // The image should cover x 162 to 191 and y 0 to 19. The first two samples lie just inside
    // opposite corners of it, the next two just past its left and bottom edges, and the last in
    // the far corner of the screen.
    EXPECT_TRUE(NearColor(frame.At(kRenderWidth - 2, 1), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColor(frame.At(kRenderWidth - 29, 18), {0, 255, 0, 255}));
    EXPECT_TRUE(NearColor(frame.At(kRenderWidth - 32, 1), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColor(frame.At(kRenderWidth - 2, 22), {0, 0, 0, 255}));
    EXPECT_TRUE(NearColor(frame.At(1, kRenderHeight - 2), {0, 0, 0, 255}));
}

TEST_F(UiRendererTest, LaterSiblingsDrawOverEarlierOnesAndHiddenOnesNotAtAll) {
    FullScreenImage(Color::red);
    Image* over = FullScreenImage(Color::blue);
    Image* hidden = FullScreenImage(Color::green);
    hidden->gameObject().SetActive(false);
    // The hidden green image is the last sibling and would cover everything if it were drawn; blue
    // shows that it is left out and that the second image lies over the first.
    EXPECT_TRUE(NearColor(Draw().At(kRenderWidth / 2, kRenderHeight / 2), {0, 0, 255, 255}));
    over->color = Color(0, 0, 1, 0.5f);
    // Half of blue over half of red: 255 × 0.5 rounds to 128 in both channels.
    EXPECT_TRUE(NearColor(Draw().At(kRenderWidth / 2, kRenderHeight / 2), {128, 0, 128, 255}));
}

struct FillCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    Image::FillMethod method;
    int origin;
    bool clockwise;
    // A share of the width or height for the straight fills, of a full turn for the radial ones.
    float amount;
    // Sample points as fractions of the screen from the top-left, and whether each is filled.
    struct Probe {
        float x, y;
        bool filled;
    } probes[4];
};

class UiFillTest : public UiRendererTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(UiFillTest, FillsOnlyTheFilledPart) {
    const FillCase& c = GetParam();
    Image* image = FullScreenImage(Color::red);
    image->type = Image::Type::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->SetFillAmount(c.amount);
    const CapturedImage frame = Draw();
    for (const auto& probe : c.probes) {
        // Fractions must stay below 1 to land inside the frame. For the half fill from the left,
        // 0.45 gives column 86 and 0.55 column 105, on either side of the edge at 96.
        const int x = static_cast<int>(probe.x * kRenderWidth);
        const int y = static_cast<int>(probe.y * kRenderHeight);
        const Color32 expected = probe.filled ? Color32{255, 0, 0, 255} : Color32{0, 0, 0, 255};
        EXPECT_TRUE(NearColor(frame.At(x, y), expected)) << "at " << probe.x << ", " << probe.y;
    }
}

// The probes sit on both sides of each fill's edge. Counter-clockwise from the bottom, three
// quarters pass through bottom right, top right and top left, which leaves only the bottom left
// empty.
INSTANTIATE_TEST_SUITE_P(
    Fills, UiFillTest,
    ::testing::Values(
        FillCase{
            "HalfFromLeft",
            Image::FillMethod::Horizontal,
            Image::Left,
            true,
            0.5f,
            {{0.1f, 0.5f, true}, {0.45f, 0.2f, true}, {0.55f, 0.5f, false}, {0.9f, 0.9f, false}}},
        FillCase{
            "QuarterFromRight",
            Image::FillMethod::Horizontal,
            Image::Right,
            true,
            0.25f,
            {{0.9f, 0.5f, true}, {0.8f, 0.1f, true}, {0.7f, 0.5f, false}, {0.1f, 0.5f, false}}},
        FillCase{
            "HalfFromBottom",
            Image::FillMethod::Vertical,
            Image::Bottom,
            true,
            0.5f,
            {{0.5f, 0.9f, true}, {0.1f, 0.6f, true}, {0.5f, 0.4f, false}, {0.9f, 0.1f, false}}},
        FillCase{"QuarterClockwiseFromTop",
                 Image::FillMethod::Radial360,
                 Image::Radial360Top,
                 true,
                 0.25f,
                 {{0.75f, 0.25f, true},
                  {0.9f, 0.45f, true},
                  {0.25f, 0.25f, false},
                  {0.75f, 0.75f, false}}},
        FillCase{"ThreeQuartersCounterClockwiseFromBottom",
                 Image::FillMethod::Radial360,
                 Image::Radial360Bottom,
                 false,
                 0.75f,
                 {{0.75f, 0.75f, true},
                  {0.75f, 0.25f, true},
                  {0.25f, 0.25f, true},
                  {0.25f, 0.75f, false}}}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST_F(UiRendererTest, TextDrawsVisiblePixelsInsideItsRectangleOnly) {
    // A 1000×400 unit box in the middle: 100×40 pixels.
    RectTransform* rt = Rect({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {1000, 400});
    Text* text = rt->gameObject().AddComponent<Text>();
    text->SetText("Magpie 120/500");
    text->fontSize = 120;
    text->alignment = TextAnchor::MiddleCenter;
    text->color = Color::white;
    const CapturedImage frame = Draw();
    int inside = 0, outside = 0;
    for (int y = 0; y < kRenderHeight; ++y) {
        for (int x = 0; x < kRenderWidth; ++x) {
            // White on black, so one channel is enough; the threshold ignores the faint rims of
            // smoothed glyphs.
            const bool lit = frame.At(x, y).r > 100;
            // The 100×40 pixel box centred on (96, 54).
            const bool inBox = x >= 46 && x < 146 && y >= 34 && y < 74;
            (inBox ? inside : outside) += lit ? 1 : 0;
        }
    }
    EXPECT_GT(inside, 60);
    EXPECT_EQ(outside, 0);
}

TEST_F(UiRendererTest, RichTextColourTagsColourTheirRun) {
    RectTransform* rt = Rect({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
    Text* text = rt->gameObject().AddComponent<Text>();
    text->SetText("<color=#00FF00>IIII</color>");
    // About 60 pixels tall, to give strokes with fully coloured pixels and not just blended edges.
    text->fontSize = 600;
    text->alignment = TextAnchor::MiddleCenter;
    // Differs from the tag's colour on purpose: red pixels would mean the run fell back to the
    // component's colour.
    text->color = Color::red;
    const CapturedImage frame = Draw();
    int green = 0, red = 0;
    for (int y = 0; y < kRenderHeight; ++y) {
        for (int x = 0; x < kRenderWidth; ++x) {
            const Color32 p = frame.At(x, y);
            green += p.g > 200 && p.r < 50;
            red += p.r > 200 && p.g < 50;
        }
    }
    EXPECT_GT(green, 50);
    EXPECT_EQ(red, 0);
}

}  // namespace
}  // namespace engine::test
