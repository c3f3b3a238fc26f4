// Shared offscreen GL context for the render tests: one hidden window through SDL's
// offscreen driver (EGL, no display server) for the whole test program. Tests skip with
// the reason when no context can be created on this machine.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/render/FontAtlas.h"
#include "engine/render/FrameCapture.h"
#include "engine/render/RenderStats.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureCache.h"
#include "engine/render/Window.h"
#include "tests/support/TestWorld.h"

namespace engine::test {

constexpr int kRenderWidth = 192;
constexpr int kRenderHeight = 108;

class RenderTest : public WorldTest {
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();
    void SetUp() override;

    /// The drawn frame, top-left origin.
    CapturedImage Capture() const { return FrameCapture::Read(kRenderWidth, kRenderHeight); }
    /// Saves the frame under the test's name in the build tree, for a human to look at.
    void SaveForInspection(const CapturedImage& image) const;

    static Window* window() { return window_.get(); }
    static SceneRenderer& scene() { return *scene_; }
    static SpriteBatch& batch() { return *batch_; }
    static FontAtlas& fonts() { return *fonts_; }
    static TextureCache& textures() { return *textures_; }
    RenderStats stats;

private:
    static std::unique_ptr<Window> window_;
    static std::unique_ptr<SceneRenderer> scene_;
    static std::unique_ptr<SpriteBatch> batch_;
    static std::unique_ptr<FontAtlas> fonts_;
    static std::unique_ptr<TextureCache> textures_;
    static std::string skipReason_;
};

/// True when two colours differ by at most `tolerance` in every channel.
::testing::AssertionResult NearColor(Color32 actual, Color32 expected, int tolerance = 6);

}  // namespace engine::test
