// The gameplay HUD drawn offscreen: the counter, the bag bar, the crosshair and the control
// icons show (the frame differs from one without the HUD where each should be), and the desktop's
// keys press exactly the HUD's controls.
#include <gtest/gtest.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>

#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/render/SdlInputMapper.h"
#include "engine/render/UiRenderer.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/flow/GameManager.h"
#include "game/hud/ControlLook.h"
#include "game/hud/HudBuilder.h"
#include "game/hud/UiManager.h"
#include "game/player/LookArea.h"
#include "game/player/PlayerRig.h"
#include "tests/render/RenderFixture.h"

namespace engine::test {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;

/// A colour target of the HUD's size, so thin marks (the crosshair) are whole pixels.
class OffscreenTarget {
public:
    OffscreenTarget() {
        glGenFramebuffers(1, &fbo_);
        glGenRenderbuffers(1, &color_);
        glBindRenderbuffer(GL_RENDERBUFFER, color_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, kWidth, kHeight);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    }
    ~OffscreenTarget() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteRenderbuffers(1, &color_);
        glDeleteFramebuffers(1, &fbo_);
    }
    bool complete() const { return glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE; }

private:
    GLuint fbo_ = 0;
    GLuint color_ = 0;
};

class HudRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        Screen::SetSize(kWidth, kHeight);
        GameObject* player = GameObject::Create("Player");
        GameObject* camera = GameObject::Create("Main Camera", &player->transform());
        auto* movement = game::player::BuildPlayerRig(*player, camera->transform());
        game::hud::HudSetup setup;
        setup.controlsCanvas = game::player::BuildPlayerControls(*movement);
        setup.movement = movement;
        game::hud::BuildHud(setup);
        game::GameManager::onGameplay.Invoke();  // the play button's effect
        world.Step(2);
    }
    void TearDown() override { Screen::ResetSize(); }

    CapturedImage Draw(float background = 0.5f) {
        glClearColor(background, background, background, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        ui.Draw(batch(), &fonts(), textures(), kWidth, kHeight, stats);
        return FrameCapture::Read(kWidth, kHeight);
    }

    /// Pixel (x, y) counted from the top-left, in the HUD's 1920×1080 units.
    static Color32 At(const CapturedImage& image, float refX, float refY) {
        const int x = static_cast<int>(refX * kWidth / 1920.0f);
        const int y = static_cast<int>(refY * kHeight / 1080.0f);
        return image.At(x, y);
    }

    static bool Differs(Color32 a, Color32 b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30;
    }

    UiRenderer ui;
};

TEST_F(HudRenderTest, CounterBagBarCrosshairAndControlIconsShow) {
    OffscreenTarget target;
    ASSERT_TRUE(target.complete());
    const CapturedImage hud = Draw();
    FrameCapture::WritePng(hud, "render-test-output/HudRenderTest.Hud.png", nullptr);
    GameObject::Find(game::player::kControlsCanvasName)->SetActive(false);
    const CapturedImage bare = Draw();

    struct Mark {
        const char* what;
        float x, y;  // 1920×1080 units from the top-left
    };
    const Mark marks[] = {
        {"crosshair dot", 960, 540},
        {"crosshair top bar", 960, 518},
        {"bag fill bar", 1920 - 250, 190},
        {"bag icon", 1920 - 250, 95 + 20},
        {"hand meter ring", 1920 - 420, 1080 - 330 - 101},
        {"hand icon", 1920 - 420 + 10, 1080 - 330 + 10},
        {"pause icon", 1920 - 90 - 28, 95},
        {"joystick knob", 300, 1080 - 300},
        {"cash coin", 68, 120},
    };
    for (const Mark& m : marks) {
        EXPECT_TRUE(Differs(At(hud, m.x, m.y), At(bare, m.x, m.y))) << m.what;
    }
    EXPECT_TRUE(NearColor(At(hud, 960, 540), {255, 255, 255, 255}, 10)) << "white crosshair";

    // The counter "0/0": some of its glyphs' pixels are light against the frame.
    int light = 0;
    for (int x = 112; x < 300; x += 2) {
        for (int y = 95; y < 150; y += 2) light += At(hud, x, y).r > 200 ? 1 : 0;
    }
    EXPECT_GT(light, 5) << "counter text";
}

// The HUD's discs and rings are drawn from their shapes and its icons only where they show; the
// picture is the one the plain way gives: every sprite a whole quad reading its texture.
TEST_F(HudRenderTest, TheHudLooksAsWhenEverySpriteIsDrawnWholeFromItsTexture) {
    OffscreenTarget target;
    ASSERT_TRUE(target.complete());
    batch().plainSprites = true;
    const CapturedImage plain = Draw();
    const int plainTriangles = stats.triangles;
    batch().plainSprites = false;
    stats.Reset();
    const CapturedImage hud = Draw();
    FrameCapture::WritePng(plain, "render-test-output/HudRenderTest.Plain.png", nullptr);
    EXPECT_LT(stats.triangles, plainTriangles + 40);
    // Icons share the atlas and the round shapes their program: a few draws for the whole HUD.
    EXPECT_LE(stats.drawCalls, 10);
    int apart = 0, far = 0;
    for (std::size_t i = 0; i < hud.rgba.size(); i += 4) {
        int most = 0;
        for (std::size_t k = 0; k < 3; ++k) most = std::max(most, std::abs(int(hud.rgba[i + k]) - int(plain.rgba[i + k])));
        apart += most > 8 ? 1 : 0;
        far += most > 48 ? 1 : 0;
    }
    // Only a few edge pixels of the round shapes differ, each by a part of its coverage.
    const int pixels = kWidth * kHeight;
    EXPECT_LT(apart, pixels / 200);
    EXPECT_LT(far, pixels / 2000);
}

// Over a white floor the white count and the white stick still show: each sits on a dark backing.
TEST_F(HudRenderTest, TheCounterAndTheStickStandOutOverABrightFloor) {
    OffscreenTarget target;
    ASSERT_TRUE(target.complete());
    const CapturedImage hud = Draw(1.0f);
    const struct {
        const char* what;
        float x, y;
    } backed[] = {{"beside the count", 330, 120}, {"inside the stick's ring", 300 - 110, 1080 - 300}};
    for (const auto& at : backed) {
        const Color32 c = At(hud, at.x, at.y);
        EXPECT_LT(c.r + c.g + c.b, 3 * 200) << at.what;
    }
}

TEST_F(HudRenderTest, TheDesktopKeysPressTheHudsControls) {
    SdlInputMapper mapper;
    mapper.SetScreen(kWidth, kHeight, kWidth, kHeight);
    // The deposit and interact buttons show only when there is something to do.
    game::UiManager* ui = GameObject::Find(game::hud::kHudName)->GetComponent<game::UiManager>();
    ui->InteractButton->gameObject().SetActive(true);
    ui->DepositButton->gameObject().SetActive(true);
    world.Step();
    for (const SdlInputMapper::ButtonBinding& binding : mapper.bindings) {
        SCOPED_TRACE(binding.objectName);
        GameObject* control = GameObject::Find(binding.objectName);
        ASSERT_NE(control, nullptr);
        auto* look = control->GetComponent<game::ControlLook>();
        ASSERT_NE(look, nullptr);
        const SDL_Keycode key = SDL_GetKeyFromName(
            binding.key == KeyCode::Space       ? "Space"
            : binding.key == KeyCode::LeftShift ? "Left Shift"
            : binding.key == KeyCode::Return    ? "Return"
            : binding.key == KeyCode::Escape    ? "Escape"
                                                : std::string(1, static_cast<char>('A' + static_cast<int>(binding.key) -
                                                                                   static_cast<int>(KeyCode::A)))
                                                      .c_str());
        ASSERT_NE(key, SDLK_UNKNOWN);
        SDL_Event down{};
        down.type = SDL_KEYDOWN;
        down.key.keysym.sym = key;
        mapper.Handle(down);
        world.Step();
        EXPECT_NE(look->state(), game::ControlLook::State::Normal);
        SDL_Event up = down;
        up.type = SDL_KEYUP;
        mapper.Handle(up);
        world.Step();
        if (look->state() == game::ControlLook::State::Toggled) {  // a toggle: press it off
            mapper.Handle(down);
            world.Step();
            mapper.Handle(up);
            world.Step();
        }
        world.Advance(4.0);  // the hand's meter refills
        ui->InteractButton->gameObject().SetActive(true);
        ui->DepositButton->gameObject().SetActive(true);
        world.Step();
    }
}

// The mouse look presses a finger onto the look area; where the HUD's buttons sit that finger
// would press them too, so looking round with loot or a door in view would collect or open it.
TEST_F(HudRenderTest, AMouseLookDragsTheLookAreaAndPressesNoControl) {
    game::UiManager* ui = GameObject::Find(game::hud::kHudName)->GetComponent<game::UiManager>();
    ui->InteractButton->gameObject().SetActive(true);
    ui->DepositButton->gameObject().SetActive(true);
    world.Step();
    struct Size {
        int width, height;
    };
    for (const Size size : {Size{kWidth, kHeight}, Size{1280, 720}, Size{1024, 768}, Size{2560, 1080}}) {
        SCOPED_TRACE(testing::Message() << size.width << "x" << size.height);
        Screen::SetSize(size.width, size.height);
        world.Step();
        SdlInputMapper mapper;
        mapper.SetScreen(size.width, size.height, size.width, size.height);
        SDL_Event e{};
        e.type = SDL_MOUSEBUTTONDOWN;
        e.button.button = SDL_BUTTON_RIGHT;
        mapper.Handle(e);
        world.Step();
        EXPECT_TRUE(game::LookArea::isLooking);
        for (const SdlInputMapper::ButtonBinding& binding : mapper.bindings) {
            const auto* look = GameObject::Find(binding.objectName)->GetComponent<game::ControlLook>();
            EXPECT_EQ(look->state(), game::ControlLook::State::Normal) << binding.objectName;
        }
        e = {};
        e.type = SDL_MOUSEMOTION;
        e.motion.xrel = 40;
        mapper.Handle(e);
        world.Step();
        e = {};
        e.type = SDL_MOUSEBUTTONUP;
        e.button.button = SDL_BUTTON_RIGHT;
        mapper.Handle(e);
        world.Step();
        EXPECT_TRUE(ui->InteractButton->gameObject().activeSelf()) << "the interact button was not pressed";
        EXPECT_FALSE(game::LookArea::isLooking);
    }
}

}  // namespace
}  // namespace engine::test
