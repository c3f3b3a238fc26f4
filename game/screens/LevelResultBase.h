// The two result screens' shared part: when shown, it plays the screen's sound, drains the cash
// bar into the coin bar and then credits the level's coins (score ÷ 100) to the stored balance,
// leaving the level score at 0 once paid.
// Every button sends a design event; every scene change offers an interstitial first.
#pragma once

#include <memory>
#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameEnums.h"

namespace BaseArchitecture::Variables {
class Int;
}

namespace game {

class EconomyManager;
class LoadingCanvas;

class LevelResultBase : public engine::Component {
public:
    /// A score of this much or more starts the cash bar full.
    static constexpr float kFullBarScore = 5000.0f;
    static constexpr int kScorePerCoin = 100;
    static constexpr float kLoadTime = 1.5f;
    static constexpr const char* kDoubleRewardEvent = "LevelWin:DoubleReward";
    static constexpr const char* kNoAdMessage = "No Ad Available";

    /// Cash Fill Bar/Image.
    engine::Handle<engine::Image> cashFillImg;
    /// Coin Fill Bar/Image.
    engine::Handle<engine::Image> coinFillImg;
    /// Current level score based on items picked.
    std::shared_ptr<BaseArchitecture::Variables::Int> currentLevelScore;
    /// How long the cash→coin animation takes, in seconds.
    float conversionDuration = 1.0f;
    /// The sound played when the screen opens ("LevelWin", "LevelFail").
    std::string resultSoundKey;
    std::shared_ptr<EconomyManager> economyManager;
    engine::Handle<game::LoadingCanvas> loadingCanvas;
    float _startFill = 0.0f;

    // --- what the screen shows besides the bars (optional) ---------------------------------
    /// The level's score, as "$ N".
    engine::Handle<engine::Text> cashText;
    /// The coins this screen pays, as "+N".
    engine::Handle<engine::Text> earnedText;
    /// The coin balance.
    engine::Handle<engine::Text> coinText;
    /// Hidden once the double reward has paid.
    engine::Handle<engine::GameObject> doubleRewardButton;

    /// Coins paid for `score`: whole hundreds only (250 → 2, 99 → 0).
    static int CoinsFor(int score);
    /// The cash bar's fill at the start: score ÷ 5000, clamped to 0…1.
    static float StartFillFor(int score);

    void StartConversion();
    /// Activates the loading screen and loads `name` after at least 1.5 s.
    void ShowLoading(SceneName name);
    void OnPress_2xReward();
    /// The double-reward advert's reward: the level's coins once more, paid once per screen.
    void DoubleReward();

    /// Whether a scene button was pressed: later presses are ignored, so one press is one
    /// load and one interstitial.
    bool isLeaving() const { return leaving_; }
    /// Whether this opening's coins have been credited.
    bool isCredited() const { return credited_; }

    std::string TypeName() const override { return "LevelResultBase"; }

protected:
    LevelResultBase() = default;
    LevelResultBase(const LevelResultBase&) = default;

    /// "LevelWin" or "LevelFail": the area of the screen's design events.
    virtual const char* Area() const = 0;
    /// Sends "<area>:<action>", offers an interstitial and loads `scene`.
    void Leave(const char* action, SceneName scene);

    void OnEnable() override;
    void Start() override;
    void OnDisable() override;

private:
    engine::Routine ConversionRoutine();
    void Credit();
    int Score() const;
    void ShowBalance();

    engine::Coroutine conversion_;
    /// The score when the screen opened: what it shows, converts and pays.
    int openedScore_ = 0;
    bool leaving_ = false;
    bool credited_ = false;
    bool doubled_ = false;
};

class LevelWin : public LevelResultBase {
public:
    static constexpr const char* kArea = "LevelWin";
    LevelWin() { conversionDuration = 1.0f; }
    LevelWin(const LevelWin&) = default;
    void Next();
    void Replay();
    void Home();
    std::string TypeName() const override { return "LevelWin"; }

protected:
    const char* Area() const override { return kArea; }
};

class LevelFail : public LevelResultBase {
public:
    static constexpr const char* kArea = "LevelFail";
    LevelFail() { conversionDuration = 1.0f; }
    LevelFail(const LevelFail&) = default;
    void Replay();
    void Home();
    std::string TypeName() const override { return "LevelFail"; }

protected:
    const char* Area() const override { return kArea; }
};

}  // namespace game
