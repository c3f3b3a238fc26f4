// The game's look through the real renderer: the three enemy kinds stand out from each other by
// outline alone, the awareness mark shows over an alerted enemy and not over a patrolling one,
// and the AI overlay draws only while it is switched on.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/camera/Screen.h"
#include "engine/objects/GameObject.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneCollector.h"
#include "engine/render_model/DebugOverlay.h"
#include "engine/render_model/ModelBuilder.h"
#include "engine/render_model/ModelLibrary.h"
#include "game/ai/AwarenessIcon.h"
#include "game/ai/IState.h"
#include "game/ai/StateMachine.h"
#include "tests/render/RenderFixture.h"

// States named as the game's are: the mark reads the state's class name.
namespace look_states {
struct PatrolState : game::IState {
    void Enter() override {}
    void Exit() override {}
    void Execute() override {}
};
struct AlertState : PatrolState {};
struct ChaseState : PatrolState {};
}  // namespace look_states

namespace engine::test {
namespace {

class LookMachine : public game::StateMachine {};

class LookRenderTest : public RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        Screen::SetSize(kRenderWidth, kRenderHeight);
        GameObject* go = world.Create("Main Camera");
        go->tag = "MainCamera";
        go->transform().SetPosition({0, 1.0f, -4.0f});
        camera = go->AddComponent<Camera>();
    }
    void TearDown() override {
        DebugOverlay::SetEnabled(false);
        Screen::ResetSize();
    }

    /// The scene as the collector sees it, through the camera, on black.
    CapturedImage Draw() {
        world.Step(1);
        collector.Collect(list);
        scene().Prepare(list);
        CameraView view = SceneCollector::ViewOf(*camera);
        view.background = Color::black;
        scene().Draw(view, list, batch(), &fonts(), textures(), stats);
        return Capture();
    }

    /// Which pixels are not background.
    static std::vector<bool> Mask(const CapturedImage& image) {
        std::vector<bool> mask;
        for (int y = 0; y < image.height; ++y) {
            for (int x = 0; x < image.width; ++x) {
                const Color32 c = image.At(x, y);
                mask.push_back(c.r + c.g + c.b > 24);
            }
        }
        return mask;
    }

    static int Count(const std::vector<bool>& mask) {
        int n = 0;
        for (bool b : mask) n += b ? 1 : 0;
        return n;
    }

    Camera* camera = nullptr;
    SceneCollector collector;
    RenderList list;
};

TEST_F(LookRenderTest, EachEnemyKindHasASilhouetteOfItsOwn) {
    const std::array<const char*, 3> kinds{"butler", "scout", "swarmer"};
    std::vector<std::vector<bool>> masks;
    for (const char* kind : kinds) {
        const auto model = ModelLibrary::Get(kind);
        ASSERT_NE(model, nullptr) << kind;
        GameObject* holder = world.Create(kind);
        ModelBuilder::Build(model, holder->transform(), "Model", 0);
        masks.push_back(Mask(Draw()));
        SaveForInspection(Capture());
        Object::DestroyImmediate(holder);
        EXPECT_GT(Count(masks.back()), 200) << kind << " shows";
    }
    for (std::size_t a = 0; a < masks.size(); ++a) {
        for (std::size_t b = a + 1; b < masks.size(); ++b) {
            int differing = 0;
            for (std::size_t i = 0; i < masks[a].size(); ++i) differing += masks[a][i] != masks[b][i];
            // A fifth of the smaller figure at least: a different shape, not a recolour.
            EXPECT_GT(differing, std::min(Count(masks[a]), Count(masks[b])) / 5)
                << kinds[a] << " and " << kinds[b] << " look alike";
        }
    }
}

TEST_F(LookRenderTest, TheMarkShowsOverAnAlertedEnemyAndNotOverAPatrollingOne) {
    GameObject* enemy = world.Create("Enemy");
    auto* machine = enemy->AddComponent<LookMachine>();
    game::AwarenessIcon::Attach(*enemy, *machine);
    // Look up at the head: the mark is all there is in view.
    camera->transform().SetPosition({0, game::AwarenessIcon::kHeight, -2.0f});
    look_states::PatrolState patrol;
    look_states::AlertState alert;
    look_states::ChaseState chase;
    const int centre = (kRenderHeight / 2) * kRenderWidth + kRenderWidth / 2;

    machine->ChangeState(&patrol);
    const std::vector<bool> patrolling = Mask(Draw());
    EXPECT_EQ(Count(patrolling), 0);

    machine->ChangeState(&alert);
    const CapturedImage alerted = Draw();
    SaveForInspection(alerted);
    EXPECT_GT(Count(Mask(alerted)), 100);
    const Color32 question = alerted.At(kRenderWidth / 2, kRenderHeight / 2 - 4);

    machine->ChangeState(&chase);
    const CapturedImage chasing = Draw();
    const std::vector<bool> chasingMask = Mask(chasing);
    EXPECT_GT(Count(chasingMask), 100);
    EXPECT_TRUE(chasingMask[static_cast<std::size_t>(centre)]) << "the \"!\" stroke crosses the middle";
    // "?" in yellow, "!" in red: the two marks differ where both draw.
    const Color32 exclamation = chasing.At(kRenderWidth / 2, kRenderHeight / 2 - 4);
    EXPECT_FALSE(NearColor(question, exclamation, 40));
    machine->ChangeState(nullptr);  // the states live on this stack, not the enemy's
}

void DrawMarker(DebugOverlay::Sink& sink) {
    sink.Line({-1, 1, 0}, {1, 1, 0}, Color::white);
    sink.Label({0, 0.7f, 0}, "IdleState", Color::white, 0.3f);
}

TEST_F(LookRenderTest, TheOverlayDrawsOnlyWhileSwitchedOn) {
    DebugOverlay::AddDrawer(&DrawMarker);
    Renderer renderer;
    ASSERT_TRUE(renderer.Init(window()->isGles()));
    renderer.background = Color::black;
    const auto frame = [&] {
        world.Step(1);
        renderer.RenderFrame(kRenderWidth, kRenderHeight);
        return Count(Mask(renderer.Capture(kRenderWidth, kRenderHeight)));
    };
    DebugOverlay::SetEnabled(false);
    EXPECT_EQ(frame(), 0);
    DebugOverlay::Toggle();
    EXPECT_GT(frame(), 50);
    DebugOverlay::Toggle();
    EXPECT_EQ(frame(), 0);
}

}  // namespace
}  // namespace engine::test
