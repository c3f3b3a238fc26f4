// The coin flight: each coin pops in, follows a Catmull-Rom arc to the counter and shrinks away;
// then the pile is put back, hidden, and the counter shows the stored balance.
#include "game/economy/CurrencyAnimationHandler.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/math/Random.h"
#include "engine/objects/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "game/economy/CurrencyInitialState.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace tween = engine::tween;

// Each pile gets one CurrencyInitialState, and its coins are hidden by zero scale, not by
// deactivation, so ArcMovement can reveal a coin just by scaling it up. Hiding does not disturb
// the record, which holds positions and rotations but no scale.
void CurrencyAnimationHandler::Awake() {
    for (const CurrencySettings& settings : currencySettingsList) {
        engine::GameObject* pile = settings.pileOfCurrency.Get();
        if (pile == nullptr) continue;
        // A pile shared by two entries is recorded once; its layout is the same for both.
        CurrencyInitialState* state = pile->GetComponent<CurrencyInitialState>();
        if (state == nullptr) state = pile->AddComponent<CurrencyInitialState>();
        state->Record();
        for (engine::Transform* coin : pile->transform().children()) {
            coin->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        }
        TweensFor(*pile);
    }
}

// Linear search by pile, adding an empty entry when none matches. The returned reference points
// into pileTweens_, and adding another pile can reallocate that vector, so do not hold it across a
// co_yield: ArcMovement and the landing callback look the entry up again each time.
CurrencyAnimationHandler::PileTweens& CurrencyAnimationHandler::TweensFor(
    engine::GameObject& pile) {
    for (PileTweens& entry : pileTweens_) {
        if (entry.pile == &pile) return entry;
    }
    pileTweens_.push_back(PileTweens{engine::Handle<engine::GameObject>(pile), {}, {}});
    return pileTweens_.back();
}

void CurrencyAnimationHandler::AnimateCurrency(CurrencyType type, int amount, bool isDecution) {
    const auto found =
        std::find_if(currencySettingsList.begin(), currencySettingsList.end(),
                     [type](const CurrencySettings& s) { return s.currencyType == type; });
    if (found == currencySettingsList.end()) {
        engine::Log::Error("Currency type {} not found in settings.", EnumName(type));
        return;
    }
    // The entry goes in by value, so the running coroutine keeps its own copy and does not depend
    // on currencySettingsList staying unchanged.
    StartCoroutine(HandleCurrencyAnimation(*found, amount, isDecution, CurrencyAnimationType::Arc));
}

engine::Routine CurrencyAnimationHandler::HandleCurrencyAnimation(
    CurrencySettings settings, int amount, bool isDeduction,
    CurrencyAnimationType /*animationType*/) {
    // Scatter-and-collect has no movement of its own: every type plays the arc.
    co_yield ArcMovement(std::move(settings), amount, isDeduction);
}

// Works in stages: place the pile, launch the coins one by one, wait, put them back hidden, then
// refresh the counter. Raw pointers taken from the handles are good only until the next co_yield,
// which is why the pile is fetched again after each wait.
engine::Routine CurrencyAnimationHandler::ArcMovement(CurrencySettings settings, int amount,
                                                      bool /*isDecution*/) {
    engine::GameObject* pile = settings.pileOfCurrency.Get();
    engine::RectTransform* spawn = settings.spawnTransform.Get();
    engine::RectTransform* targetRect = settings.targetTransform.Get();
    if (pile == nullptr || spawn == nullptr || targetRect == nullptr) {
        engine::Log::Error("Currency animation of {} is missing its pile, spawn or target.",
                           EnumName(settings.currencyType));
        co_return;
    }
    // The pile must move before the loop reads coin.position(), since each flight starts from
    // wherever the coin stands under the moved pile.
    pile->transform().SetPosition(spawn->position());
    pile->SetActive(true);
    // Copied as a point, so the flights do not depend on the target rectangle still existing once
    // the waiting begins.
    const engine::Vector3 target = targetRect->position();
    // The amount only limits how many coins fly: with 10 children, 3 launches 3 and 500 launches
    // 10. A zero or negative amount launches none, yet the sound, the pause and the counter
    // refresh still happen.
    const int count = std::max(0, std::min(amount, pile->transform().childCount()));

    {
        PileTweens& tweens = TweensFor(*pile);
        tweens.flight.resize(static_cast<std::size_t>(pile->transform().childCount()));
        tweens.scale.resize(tweens.flight.size());
    }

    engine::WaitForSeconds gap(CoinInterval);
    for (int i = 0; i < count; ++i) {
        // The pile may have lost coins or been destroyed while we waited.
        pile = settings.pileOfCurrency.Get();
        // Without a pile the routine ends here, with no sound and no counter refresh. A pile that
        // merely lost coins leaves the loop instead, so the clean-up below still runs.
        if (pile == nullptr) co_return;
        if (i >= pile->transform().childCount()) break;
        engine::Transform& coin = *pile->transform().children()[static_cast<std::size_t>(i)];
        PileTweens& tweens = TweensFor(*pile);
        const auto slot = static_cast<std::size_t>(i);
        // Another run on the same pile may have resized these lists during the wait, so the slot
        // is checked before it is indexed.
        if (slot >= tweens.flight.size()) {
            tweens.flight.resize(slot + 1);
            tweens.scale.resize(slot + 1);
        }

        // Starts the pop from nothing even if an earlier run left this coin partly scaled. OutBack
        // overshoots full size briefly before settling at 1.
        coin.SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        tweens.scale[slot].Replace(
            tween::DOScale(coin, 1.0f, PopDuration).SetEase(tween::Ease::OutBack));

        // The control point is the midpoint raised along y, with a fresh height for each coin so
        // the arcs differ. From (0,0,0) to (10,4,0) with a drawn height of 3, it is (5,2,0) +
        // (0,3,0) = (5,5,0).
        const engine::Vector3 start = coin.position();
        const engine::Vector3 control =
            (start + target) * 0.5f +
            engine::Vector3(0.0f, 1.0f, 0.0f) * engine::Random::Range(MinArcHeight, MaxArcHeight);
        // The callback runs about a second later, so it captures handles and the slot number
        // rather than references to a coin, pile or list entry that may be gone by then.
        engine::Handle<engine::Transform> coinHandle(coin);
        engine::Handle<engine::GameObject> pileHandle = settings.pileOfCurrency;
        tweens.flight[slot].Replace(
            tween::DOPath(coin, {control, target}, FlightDuration, tween::PathType::CatmullRom,
                          tween::PathMode::Full3D, PathResolution)
                .SetEase(tween::Ease::InOutSine)
                .SetLink(*this)
                .OnComplete([this, coinHandle, pileHandle, slot] {
                    engine::Transform* landed = coinHandle.Get();
                    engine::GameObject* owner = pileHandle.Get();
                    if (landed == nullptr || owner == nullptr) return;
                    PileTweens& own = TweensFor(*owner);
                    if (slot >= own.scale.size()) return;
                    // The shrink takes over the slot that held the pop, so the clean-up below can
                    // stop it through the same handle.
                    own.scale[slot].Replace(tween::DOScale(*landed, 0.0f, ShrinkDuration));
                }));
        co_yield gap;
    }

    SoundManager::InvokePlaySound(CoinSoundKey);
    // The last coin lands about 0.05 s before this pause ends: with 10 coins it launches at 0.45 s
    // and lands at 1.45 s, while the pause ends near 1.5 s. Its 0.3 s shrink is then still
    // running. Changing the durations shifts this balance.
    engine::WaitForSeconds settle(SettleDuration);
    co_yield settle;

    pile = settings.pileOfCurrency.Get();
    if (pile != nullptr) {
        // The last coins may still be shrinking: stop them so none reappears at rest.
        PileTweens& tweens = TweensFor(*pile);
        // Null for a pile that was not in the list when Awake ran; its coins are then hidden but
        // not moved back.
        const CurrencyInitialState* state = pile->GetComponent<CurrencyInitialState>();
        const int restored = std::min(count, pile->transform().childCount());
        for (int i = 0; i < restored; ++i) {
            const auto slot = static_cast<std::size_t>(i);
            if (slot < tweens.flight.size()) tweens.flight[slot].Kill(false);
            if (slot < tweens.scale.size()) tweens.scale[slot].Kill(false);
            // The result is ignored: a coin without a record stays where it is and is still hidden
            // by the next line.
            if (state != nullptr) state->Restore(i);
            pile->transform().children()[slot]->SetLocalScale(engine::Vector3(0.0f, 0.0f, 0.0f));
        }
    }

    // Shows the stored total rather than adding the amount, so the new balance must be saved
    // before this point. It is refreshed even if the pile vanished during the final pause.
    if (engine::Text* counter = settings.counter.Get()) {
        counter->SetText(std::to_string(PreferenceHandler::LoadTotalPrice()));
    }
}

}  // namespace game
