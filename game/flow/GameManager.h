// The gameplay scene's owner of the level run's phase: moves it through ability selection,
// gameplay and the two endings, broadcasts each change, and keeps the stored level counter and
// the analytics progression events in step.
#pragma once

#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/events/StaticEvent.h"
#include "game/core/GameEnums.h"
#include "game/services/AnalyticsTypes.h"

namespace engine {
class Camera;
class Transform;
}  // namespace engine

namespace BaseArchitecture::Variables {
class Bool;
}

namespace game {

class ILevelCash;
class IMetaDataLoader;

/// Set the fields before the object is activated (create it inactive, fill them, activate):
/// enabling registers the providers and, the first time, starts the music and loads the
/// catalogue; the first frame enters AbilitySelection. Disabling unregisters everything, so a
/// scene without a game manager answers none to the hub's player and camera questions.
class GameManager : public engine::Component {
public:
    // --- editor fields -------------------------------------------------------------------
    /// "Player": the player's movement controller; its transform is the player's transform.
    engine::Handle<engine::Component> Player;
    /// "GameState": the current phase.
    GameState gameState = GameState::AbilitySelection;
    /// "Camera": the gameplay camera, an object of the same scene.
    engine::Camera* Cam = nullptr;
    /// "Meta Data": the item catalogue.
    std::shared_ptr<IMetaDataLoader> MetaData;
    /// "MetaData": holder of the level cash.
    std::shared_ptr<ILevelCash> CurrencyManager;
    /// "IslevelTargetComplete": true once the level's loot target is met.
    std::shared_ptr<BaseArchitecture::Variables::Bool> IsLevelTargetMeet;

    // --- phase events ----------------------------------------------------------------------
    static inline engine::StaticEvent<> onPowerUpsShow;
    static inline engine::StaticEvent<> onGameplay;
    static inline engine::StaticEvent<> onWin;
    static inline engine::StaticEvent<> onLose;
    /// The slot behind InvokeChangeGameState; the live game manager's handler sits in it.
    static inline engine::StaticEvent<GameState> changeGameState;

    /// The gameplay music's sound key.
    static constexpr const char* GameplayMusicKey = "Gameplay";

    /// The only way other subsystems change the phase; nothing happens without a game manager.
    static void InvokeChangeGameState(GameState state);

    /// Applies every request as it comes (no check of the current phase).
    void ChangeGameState(GameState state);
    /// The player's transform, or nullptr when the player is unset or gone.
    engine::Transform* GetPlayerTransform();
    engine::Camera* GetCamera();
    void ResetCurrency();
    void LoadMetaData();
    /// A progression event with the stored level number clamped to 0…50.
    static void LogProgressionEvent(AnalyticsProgressionStatus status);
    /// The level number progression events carry: `levelNumber` clamped to 0…50.
    static int ClampLevelForAnalytics(int levelNumber);

protected:
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    bool sceneStarted_ = false;
};

}  // namespace game
