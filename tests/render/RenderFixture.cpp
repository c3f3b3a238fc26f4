// The offscreen context shared by the render tests.
#include "tests/render/RenderFixture.h"

#include <cstdlib>
#include <filesystem>

namespace engine::test {

// Statics are destroyed in reverse order of definition, so the window goes last, after the objects
// that draw in its context.
std::unique_ptr<Window> RenderTest::window_;
std::unique_ptr<SceneRenderer> RenderTest::scene_;
std::unique_ptr<SpriteBatch> RenderTest::batch_;
std::unique_ptr<FontAtlas> RenderTest::fonts_;
std::unique_ptr<TextureCache> RenderTest::textures_;
std::string RenderTest::skipReason_;

void RenderTest::SetUpTestSuite() {
    // Runs once per suite: an open window is reused, and a failure already recorded is not tried
    // again.
    if (window_ || !skipReason_.empty()) return;
    // Never open a visible window from a test run, and never touch a sound card.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    // Both variables must be set before the window opens, since SDL reads them when it starts its
    // drivers. The final 1 overrides values from the caller's environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    WindowSettings settings;
    settings.width = kRenderWidth;
    settings.height = kRenderHeight;
    settings.hidden = true;
    settings.resizable = false;
    settings.vsync = false;
    settings.allowOffscreen = true;
    std::string error;
    window_ = Window::Open(settings, &error);
    if (!window_) {
        skipReason_ = "no OpenGL context on this machine: " + error;
        return;
    }
    scene_ = std::make_unique<SceneRenderer>();
    batch_ = std::make_unique<SpriteBatch>();
    fonts_ = std::make_unique<FontAtlas>();
    textures_ = std::make_unique<TextureCache>();
    if (!scene_->Init(window_->isGles()) || !batch_->Init(window_->isGles())) {
        skipReason_ = "shaders did not build";
        return;
    }
    fonts_->Open(FontAtlas::DefaultFontFile());
}

void RenderTest::TearDownTestSuite() {
    // The context lives for the whole program; the last suite's teardown frees it at exit.
}

void RenderTest::SetUp() {
    WorldTest::SetUp();
    // This returns from this method only, so a derived SetUp must test IsSkipped() before using
    // scene() or the other shared objects, which are null without a window.
    if (!skipReason_.empty()) GTEST_SKIP() << skipReason_;
    stats.Reset();
}

void RenderTest::SaveForInspection(const CapturedImage& image) const {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "." + info->name();
    for (char& c : name) {
        // Parameterized tests have slashes in their names, which would otherwise be read as
        // folders.
        if (c == '/') c = '_';
    }
    // The name is the same for a whole test, so one that saves several frames keeps only the last.
    FrameCapture::WritePng(image, std::filesystem::path("render-test-output") / (name + ".png"),
                           nullptr);
}

::testing::AssertionResult NearColor(Color32 actual, Color32 expected, int tolerance) {
    // The limit itself passes: with tolerance 6, 249 matches 255 and 248 does not. Alpha is not
    // compared.
    auto near = [tolerance](int a, int b) { return std::abs(a - b) <= tolerance; };
    if (near(actual.r, expected.r) && near(actual.g, expected.g) && near(actual.b, expected.b)) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
           << ") expected (" << int(expected.r) << ", " << int(expected.g) << ", "
           << int(expected.b) << ") within " << tolerance;
}

}  // namespace engine::test
