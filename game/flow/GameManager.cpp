// Phase changes of a level run and their side effects.
#include "game/flow/GameManager.h"

#include "game/sound/SoundManager.h"

#include <algorithm>

#include "engine/objects/GameObject.h"
#include "game/core/GameEvents.h"
#include "game/core/ILevelCash.h"
#include "game/core/IMetaDataLoader.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/persistence/variables/Bool.h"
#include "game/services/AnalyticsHandler.h"

namespace game {
namespace {

constexpr int kMaxAnalyticsLevel = 50;

}  // namespace

void GameManager::InvokeChangeGameState(GameState state) {
    changeGameState.Invoke(state);
}

// Everything hooked up here must be undone in OnDisable with the same method and object. The hooks
// run on every enable, the block after the flag check only once.
void GameManager::OnEnable() {
    GameEvents::OnPlayerTransform.Register(
        engine::ProviderSlot<engine::Transform*()>::Provider::From<
            &GameManager::GetPlayerTransform>(this));
    GameEvents::OnGetCamera.Register(
        engine::ProviderSlot<engine::Camera*()>::Provider::From<&GameManager::GetCamera>(this));
    changeGameState.Subscribe(
        engine::StaticEvent<GameState>::Handler::From<&GameManager::ChangeGameState>(this));
    onGameplay.Subscribe(engine::StaticEvent<>::Handler::From<&GameManager::ResetCurrency>(this));

    // Music and catalogue belong to the scene start, not to every re-enable.
    if (sceneStarted_) return;
    sceneStarted_ = true;
    // Stopping comes first; the other way round it would silence the music just started.
    SoundManager::InvokeStopAllSounds();
    SoundManager::InvokePlaySound(std::string(GameplayMusicKey));
    LoadMetaData();
}

// Goes through the event rather than calling ChangeGameState directly, so it depends on the
// subscription made in OnEnable.
void GameManager::Start() {
    InvokeChangeGameState(GameState::AbilitySelection);
}

void GameManager::OnDisable() {
    GameEvents::OnPlayerTransform.Unregister(
        engine::ProviderSlot<engine::Transform*()>::Provider::From<
            &GameManager::GetPlayerTransform>(this));
    GameEvents::OnGetCamera.Unregister(
        engine::ProviderSlot<engine::Camera*()>::Provider::From<&GameManager::GetCamera>(this));
    changeGameState.Unsubscribe(
        engine::StaticEvent<GameState>::Handler::From<&GameManager::ChangeGameState>(this));
    onGameplay.Unsubscribe(engine::StaticEvent<>::Handler::From<&GameManager::ResetCurrency>(this));
}

void GameManager::ChangeGameState(GameState state) {
    // Set before any event fires, so a handler that reads gameState sees the new phase.
    gameState = state;
    switch (state) {
        case GameState::AbilitySelection:
            onPowerUpsShow.Invoke();
            break;
        case GameState::Gameplay:
            // ResetCurrency is subscribed to this event, so the cash is cleared here. Reset itself
            // announces nothing, hence the coin update afterwards, which lets displays read the
            // emptied value.
            onGameplay.Invoke();
            GameEvents::InvokeOnCoinUpdate();
            LogProgressionEvent(AnalyticsProgressionStatus::Start);
            break;
        case GameState::LevelWin:
            // Cleared before onWin, so listeners of that event already read the flag as false.
            if (IsLevelTargetMeet) IsLevelTargetMeet->SetValue(false);
            onWin.Invoke();
            // Sent before the counter moves, so it names the level just completed.
            LogProgressionEvent(AnalyticsProgressionStatus::Complete);
            // Winning level 7 reports 7 and then stores 8, which the next Start event reports.
            // Each LevelWin request advances the counter, so it should be raised once per level.
            PreferenceHandler::SetLevelNumber(PreferenceHandler::LevelNumber() + 1);
            break;
        // The level counter stays put, so a retry reports the same level again.
        case GameState::LevelFail:
            if (IsLevelTargetMeet) IsLevelTargetMeet->SetValue(false);
            onLose.Invoke();
            LogProgressionEvent(AnalyticsProgressionStatus::Fail);
            break;
        // Only gameState changes and no phase event fires. Requesting Gameplay afterwards runs
        // that whole case again, including the cash reset and the Start event.
        case GameState::Pause:
            break;
    }
}

// The handle is resolved on each call, so a destroyed player yields nullptr instead of a stale
// transform.
engine::Transform* GameManager::GetPlayerTransform() {
    engine::Component* player = Player.Get();
    return player != nullptr ? &player->transform() : nullptr;
}

engine::Camera* GameManager::GetCamera() {
    return Cam;
}

void GameManager::ResetCurrency() {
    // Here the name means the field, not the class; without a cash holder the reset does nothing.
    if (CurrencyManager) CurrencyManager->Reset();
}

void GameManager::LoadMetaData() {
    if (!MetaData) return;
    // Init runs before LoadData, and both are skipped when no catalogue is set.
    MetaData->Init();
    MetaData->LoadData();
}

// Level 73 is reported as 50 and -1 as 0; the stored level number itself is not changed.
int GameManager::ClampLevelForAnalytics(int levelNumber) {
    return std::clamp(levelNumber, 0, kMaxAnalyticsLevel);
}

// Reads the stored number at the moment of the call, so its order relative to SetLevelNumber
// decides which level is reported.
void GameManager::LogProgressionEvent(AnalyticsProgressionStatus status) {
    AnalyticsHandler::LogProgressionEvent(status,
                                          ClampLevelForAnalytics(PreferenceHandler::LevelNumber()));
}

}  // namespace game
