// The result screens: sound, the cash-to-coin conversion, the buttons.
#include "game/screens/LevelResultBase.h"

#include <algorithm>
#include <string>

#include "engine/objects/Time.h"
#include "engine/system/Log.h"
#include "game/core/GameEvents.h"
#include "game/economy/EconomyManager.h"
#include "game/persistence/variables/Int.h"
#include "game/screens/LoadingCanvas.h"
#include "game/services/AnalyticsHandler.h"
#include "game/services/ads/MediationHandler.h"
#include "game/sound/SoundManager.h"

namespace game {

namespace {
const engine::Vector2 kMessagePosition{0.0f, 400.0f};
}

// Integer division drops the remainder, and the guard keeps a negative score from becoming a
// negative payment. The label, the double-reward offer and both payments all go through here, so
// they agree on the amount.
int LevelResultBase::CoinsFor(int score) {
    return score > 0 ? score / kScorePerCoin : 0;
}

// The divisor is a float, so the division keeps its fraction: 2500 gives 0.5. A score of 7500 is
// held at 1 and a negative one at 0.
float LevelResultBase::StartFillFor(int score) {
    return std::clamp(static_cast<float>(score) / kFullBarScore, 0.0f, 1.0f);
}

// Without a score variable the level counts as 0, so the screen opens normally and pays no coins.
int LevelResultBase::Score() const {
    return currentLevelScore ? currentLevelScore->GetValue() : 0;
}

// Starts each opening afresh, so the same screen object can be shown again. The score must be
// copied before StartConversion(), because the fill, the labels and both payments work from the
// copy, and Credit() later sets the shared variable to 0.
void LevelResultBase::OnEnable() {
    leaving_ = false;
    credited_ = false;
    doubled_ = false;
    openedScore_ = Score();
    SoundManager::InvokeStopAllSounds();
    if (!resultSoundKey.empty()) SoundManager::InvokePlaySound(resultSoundKey);
    if (engine::Text* cash = cashText.Get()) cash->SetText("$ " + std::to_string(openedScore_));
    if (engine::Text* earned = earnedText.Get()) {
        earned->SetText("+" + std::to_string(CoinsFor(openedScore_)));
    }
    // Twice nothing is nothing: the offer shows only when the level paid coins.
    if (engine::GameObject* button = doubleRewardButton.Get()) {
        // Set in both directions, so a button hidden by an earlier double reward returns when a
        // later opening pays coins.
        button->SetActive(CoinsFor(openedScore_) > 0);
    }
    // This is the balance before the level's coins; Credit() writes it again once they are added.
    ShowBalance();
    StartConversion();
}

void LevelResultBase::Start() {
    AnalyticsHandler::LogDesignEvent(std::string(Area()) + ":Show");
}

// The routine ends in Credit(), so stopping it also leaves the score variable untouched, and a
// later opening can still convert that score.
void LevelResultBase::OnDisable() {
    // Hidden before the bars met: this opening pays nothing.
    StopCoroutine(conversion_);
}

// Sets both bars at once so they begin from this opening's values, then keeps the coroutine so
// OnDisable() can stop it.
void LevelResultBase::StartConversion() {
    _startFill = StartFillFor(openedScore_);
    if (engine::Image* cash = cashFillImg.Get()) cash->SetFillAmount(_startFill);
    if (engine::Image* coin = coinFillImg.Get()) coin->SetFillAmount(0.0f);
    conversion_ = StartCoroutine(ConversionRoutine());
}

// Moves the fill from one bar to the other while their sum stays at _startFill. With a start of
// 0.5 and a duration of 1 s, after 0.25 s the cash bar is at 0.375 and the coin bar at 0.125. A
// duration of 0 or less skips the loop, so nothing is divided by it and the coins are credited at
// once.
engine::Routine LevelResultBase::ConversionRoutine() {
    float elapsed = 0.0f;
    while (elapsed < conversionDuration) {
        const float t = std::clamp(elapsed / conversionDuration, 0.0f, 1.0f);
        if (engine::Image* cash = cashFillImg.Get()) cash->SetFillAmount(_startFill * (1.0f - t));
        if (engine::Image* coin = coinFillImg.Get()) coin->SetFillAmount(_startFill * t);
        // Unscaled: the bars fill even while the game's time is stopped.
        elapsed += engine::Time::unscaledDeltaTime();
        co_yield nullptr;
    }
    // The last pass of the loop ran with t below 1, so the exact end values are written here.
    if (engine::Image* cash = cashFillImg.Get()) cash->SetFillAmount(0.0f);
    if (engine::Image* coin = coinFillImg.Get()) coin->SetFillAmount(_startFill);
    Credit();
}

// Pays from the copied score, once per opening. A score of 1250 pays 12 coins, and the remaining
// 50 are not carried over, because the variable is set to 0.
void LevelResultBase::Credit() {
    if (credited_) return;
    credited_ = true;
    if (economyManager) {
        economyManager->AddPrice(static_cast<float>(CoinsFor(openedScore_)),
                                 CurrencyPlacement::LevelReward);
    }
    // Paid out: the score outlives the scene (a shared variable), and the next level's screen
    // must not pay for these deposits again.
    if (currentLevelScore) currentLevelScore->SetValue(0);
    ShowBalance();
}

void LevelResultBase::ShowBalance() {
    if (engine::Text* coins = coinText.Get()) {
        coins->SetText(economyManager ? std::to_string(economyManager->totalPrice) : "0");
    }
}

void LevelResultBase::ShowLoading(SceneName name) {
    if (game::LoadingCanvas* loading = loadingCanvas.Get()) {
        loading->LoadNextScene(name, kLoadTime);
    } else {
        engine::Log::Error("{} has no loading screen; {} is not loaded", TypeName(), EnumName(name));
    }
}

// The flag is set before anything else, so a second tap makes no sound, sends no event and starts
// no second load. The interstitial is requested first and loading begins as soon as that call
// returns, with no callback awaited. Without a MediationHandler the scene simply loads.
void LevelResultBase::Leave(const char* action, SceneName scene) {
    if (leaving_) return;
    leaving_ = true;
    SoundManager::PlayButtonClickSfx();
    AnalyticsHandler::LogDesignEvent(std::string(Area()) + ":" + action);
    if (MediationHandler* ads = MediationHandler::Instance()) ads->ShowInterstitial();
    ShowLoading(scene);
}

// Pays nothing itself: the coins come only through the callback given to the rewarded video. With
// no advert ready the player gets a message and the offer stays open for another try.
void LevelResultBase::OnPress_2xReward() {
    SoundManager::PlayButtonClickSfx();
    AnalyticsHandler::LogDesignEvent(kDoubleRewardEvent);
    MediationHandler* ads = MediationHandler::Instance();
    if (ads == nullptr || !ads->IsRewardedAdReady()) {
        GameEvents::InvokeShowMessage(kNoAdMessage, kMessagePosition);
        return;
    }
    // The screen may be gone by the time the advert reports its reward, so the callback holds a
    // handle and not a raw pointer.
    const engine::Handle<LevelResultBase> self(this);
    ads->ShowRewardedVideo(RewardedPlacement::DoubleReward, [self] {
        if (LevelResultBase* screen = self.Get()) screen->DoubleReward();
    });
}

// Works from openedScore_, so it pays the same amount whether it runs before or after Credit() has
// cleared the shared score. For 1250 it adds 12 coins and the label changes from "+12" to "+24".
void LevelResultBase::DoubleReward() {
    if (doubled_) return;
    doubled_ = true;
    if (economyManager) {
        economyManager->AddPrice(static_cast<float>(CoinsFor(openedScore_)),
                                 CurrencyPlacement::DoubleReward);
    }
    if (engine::GameObject* button = doubleRewardButton.Get()) button->SetActive(false);
    if (engine::Text* earned = earnedText.Get()) {
        earned->SetText("+" + std::to_string(2 * CoinsFor(openedScore_)));
    }
    ShowBalance();
}

// Loads the same scene as Replay(); within this class the two differ only in the event's action
// name.
void LevelWin::Next() {
    Leave("Next", SceneName::Gameplay);
}

void LevelWin::Replay() {
    Leave("Replay", SceneName::Gameplay);
}

void LevelWin::Home() {
    Leave("Home", SceneName::MainMenu);
}

void LevelFail::Replay() {
    Leave("Replay", SceneName::Gameplay);
}

void LevelFail::Home() {
    Leave("Home", SceneName::MainMenu);
}

}  // namespace game
