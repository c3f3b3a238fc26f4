// Helpers for screen tests: press an on-screen control by name as a finger would, ask whether
// an object shows, and an ads facade whose answers the test sets.
#pragma once

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/services/ads/MediationHandler.h"
#include "tests/support/TestWorld.h"

namespace game::test {

/// Whether an object of that name is active in the hierarchy.
inline bool IsShown(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    return go != nullptr && go->activeInHierarchy();
}

/// The centre of the active control named `name`, in screen pixels.
inline engine::Vector2 CentreOf(const std::string& name) {
    engine::GameObject* go = engine::GameObject::Find(name);
    if (go == nullptr) return {-1.0f, -1.0f};
    engine::Vector3 c[4];
    static_cast<engine::RectTransform&>(go->transform()).GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
}

/// Presses and releases the active control named `name` at `fraction` of its width (the
/// centre unless told), one frame each.
inline void PressNamed(engine::test::TestWorld& world, const std::string& name,
                       float fraction = 0.5f, double dt = engine::test::TestWorld::kFrame) {
    engine::GameObject* go = engine::GameObject::Find(name);
    ASSERT_NE(go, nullptr) << name << " is not on screen";
    engine::Vector3 c[4];
    static_cast<engine::RectTransform&>(go->transform()).GetWorldCorners(c);
    const engine::Vector2 at{c[0].x + (c[2].x - c[0].x) * fraction, (c[0].y + c[2].y) * 0.5f};
    constexpr int kPointer = 9;
    engine::Input::QueuePointerDown(kPointer, at);
    world.Step(1, dt);
    engine::Input::QueuePointerUp(kPointer, at);
    world.Step(1, dt);
}

/// An ads facade the test steers: whether a rewarded advert is ready, and whether showing one
/// pays (calls the reward) or is closed early.
class ScriptedAds : public MediationHandler {
public:
    bool rewardedReady = true;
    bool rewardedPays = true;
    int interstitialCalls = 0;
    int rewardedShows = 0;
    RewardedPlacement lastPlacement = RewardedPlacement::DoubleReward;

    void ShowInterstitial() override { ++interstitialCalls; }
    bool IsRewardedAdReady() override { return rewardedReady; }
    void LoadRewardedVideo() override {}
    void ShowRewardedVideo(RewardedPlacement placement, std::function<void()> onAdShown) override {
        ++rewardedShows;
        lastPlacement = placement;
        if (rewardedPays && onAdShown) onAdShown();
    }

    /// Makes a facade the instance (none may exist yet).
    static ScriptedAds* Create() {
        auto* ads = engine::GameObject::Create("ScriptedAds")->AddComponent<ScriptedAds>();
        return ads;
    }

    ScriptedAds() = default;
    ScriptedAds(const ScriptedAds&) = default;
    std::string TypeName() const override { return "ScriptedAds"; }

protected:
    void Awake() override { Claim(); }
    void OnDestroy() override { Release(); }
};

}  // namespace game::test
