// Render models hold their state headless: particle playback, line points, and colour tweens on
// renderers through the generic tween shortcuts.
#include "engine/render_model/LineRenderer.h"
#include "engine/render_model/MeshRenderer.h"
#include "engine/render_model/Outline.h"
#include "engine/render_model/ParticleSystem.h"
#include "engine/render_model/TextMesh.h"
#include "engine/tween/TweenShortcuts.h"

#include "tests/support/TestWorld.h"

namespace engine {
namespace {

// Checks the state that render components hold without drawing anything. A test world is stepped
// in frames of 1/8 s, and each check reads counts, flags, points or colours straight from the
// component. The particle tests share a builder whose rate, burst and lifetime fall on whole
// frames, so particle counts can be compared exactly. The tween test puts several components on
// one object and lets the same frame loop advance them.
constexpr double kDt = 0.125;

class ParticleSystemTest : public test::WorldTest {
protected:
    // Builds a system with a 0.5 s cycle, 0.25 s lifetimes, 16 particles a second (2 per frame)
    // and a burst of 5. The object stays inactive while the settings are written, because
    // activation starts playback and emits the burst at time 0.
    ParticleSystem* MakeSystem(bool loop) {
        GameObject* go = world.Create("fx");
        go->SetActive(false);
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->main.duration = 0.5f;
        ps->main.loop = loop;
        ps->main.startLifetime = 0.25f;
        ps->emission.rateOverTime = 16;
        ps->emission.bursts.push_back({0.0f, 5});
        go->SetActive(true);  // plays on awake
        return ps;
    }
};

// Running out of cycle ends emission first. isPlaying stays true while particles are left, and
// isStopped follows once the count reaches 0.
TEST_F(ParticleSystemTest, NonLoopingSystemStopsAfterItsCycleAndLastParticle) {
    ParticleSystem* ps = MakeSystem(false);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);  // the burst at time 0
    world.Step(1, kDt);
    EXPECT_EQ(ps->particleCount(), 7);  // + 16/s × 0.125 s
    world.Step(3, kDt);                 // cycle over at 0.5 s
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    world.Step(2, kDt);  // the last particles die 0.25 s later
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

// After Stop, isPlaying is false at once although particles still live, unlike a cycle that ends
// by itself. IsAlive is what reports the leftovers.
TEST_F(ParticleSystemTest, StopLetsParticlesLiveClearRemovesThemPlayRestarts) {
    ParticleSystem* ps = MakeSystem(true);
    world.Step(8, kDt);  // looping keeps going
    EXPECT_TRUE(ps->isEmitting());
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_GT(ps->particleCount(), 0);
    EXPECT_TRUE(ps->IsAlive());
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->particleCount(), 5);
    ps->gameObject().SetActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

// Two seconds at 16 per second would emit 32 particles by rate alone, and 10 s lifetimes outlast
// the run, so the cap is what holds the count at 6.
TEST_F(ParticleSystemTest, ParticlesNeverExceedTheirMaximum) {
    ParticleSystem* ps = MakeSystem(true);
    ps->main.maxParticles = 6;
    ps->main.startLifetime = 10;
    world.Step(16, kDt);
    EXPECT_EQ(ps->particleCount(), 6);
}

TEST(LineRendererTest, PointsAreCheckedAndKept) {
    test::TestWorld world;
    auto* line = world.Create("arm")->AddComponent<LineRenderer>();
    // Two points make 0 and 1 the valid indices. Writing index 2 warns and does not grow the line,
    // and reading past the end gives zero.
    line->SetPositionCount(2);
    line->SetPosition(1, {0, 0, 5});
    line->SetPosition(2, {1, 1, 1});
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_EQ(line->GetPosition(1), Vector3(0, 0, 5));
    EXPECT_EQ(line->GetPosition(7), Vector3::zero);
    EXPECT_TRUE(world.log.Contains(LogLevel::Warning, "index 2 out of 0..1"));
}

TEST(RenderModelTweenTest, ColourTweensWorkOnRenderersOutlinesAndLabels) {
    test::TestWorld world;
    GameObject* go = world.Create("eye");
    auto* mesh = go->AddComponent<MeshRenderer>(PrimitiveType::Sphere, Color::white);
    auto* outline = go->AddComponent<Outline>();
    auto* label = go->AddComponent<TextMesh>();
    // Loops forever, so the final count of 0 active tweens can only come from destroying the
    // target.
    tween::DOColor(*mesh, Color::red, 1.0f)
        .SetEase(tween::Ease::Linear)
        .SetLoops(-1, tween::LoopType::Yoyo);
    tween::DOColor(*outline, Color::black, 0.5f);
    tween::DOText(*label, "$120", 0.5f);
    world.Step(4, kDt);
    EXPECT_EQ(mesh->color(), Color(1, 0.5f, 0.5f, 1));
    world.Step(4, kDt);
    EXPECT_EQ(outline->color(), Color::black);
    EXPECT_EQ(label->text(), "$120");
    world.Step(4, kDt);  // yo-yo: on the way back
    EXPECT_EQ(mesh->color(), Color(1, 0.5f, 0.5f, 1));
    Object::Destroy(go);
    world.Step(2);  // destroyed at the end of the first frame, noticed by the second
    EXPECT_EQ(tween::DOTween::TotalActiveTweens(), 0);
}

}  // namespace
}  // namespace engine
