// Layouts of the power-ups and result screens, in the 1920×1080 reference units.
#include "game/hud/LevelScreens.h"

#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/art/Palette.h"
#include "game/economy/CurrencyAnimationHandler.h"
#include "game/economy/EconomySetup.h"
#include "game/hud/HudBuilder.h"
#include "game/art/Icons.h"
#include "game/persistence/variables/Bool.h"
#include "game/persistence/variables/Int.h"
#include "game/levels/LevelManager.h"
#include "game/screens/LevelResultBase.h"
#include "game/screens/LoadingCanvas.h"
#include "game/screens/PowerUpBtn.h"
#include "game/screens/PowerUpsPanel.h"
#include "game/screens/ScreenWidgets.h"

namespace game::hud {

namespace {

using engine::Color;
using engine::Image;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using screens::AddImage;
using screens::AddText;
using screens::MakeButton;
using screens::MakeFullRect;
using screens::MakeProgressBar;
using screens::MakeRect;

// Builds the power-ups, win and fail screens as object trees and hands back the component that
// drives each. The small helpers make one piece apiece, and the two result screens share a card,
// an emblem and a body that fills in the common LevelResultBase fields. Each builder switches its
// canvas off before adding the driving component and leaves it off, so the fields are set before
// the component can run and showing the screen is left to the caller. Presses go through Bind to a
// method of the driving component, except on the offers, whose button is handed to a PowerUpBtn.
// Prices, values and variable names come from the kOffers table.
const Color kBackdrop{0.04f, 0.05f, 0.09f, 0.97f};
const Color kCard{0.12f, 0.15f, 0.24f, 1.0f};
using art::palette::kGold;
using art::palette::kGreen;
using art::palette::kBlue;
using art::palette::kGrey;
const Color kRed{0.85f, 0.3f, 0.28f, 1.0f};
const Color kSoft{0.78f, 0.8f, 0.88f, 1.0f};

// Fields run in PowerUpOffer's order, ending in starting value, value once bought, and coin price.
// Each row names one shared variable, either a Bool or an Int, and passes nullptr for the other.
// The two numbers matter for the Int rows only: QUIET STEPS starts at 100, becomes 50 and costs 25
// coins, while the Bool rows leave both at 0.
constexpr PowerUpOffer kOffers[] = {
    {kPowerUpHealthName, "HEALTH", "+50 health", nullptr, "HealthPowerUp", 0, 50, 10},
    {kPowerUpBagName, "BIG BAG", "+50% bag room", "IsBagPackPowerUp", nullptr, 0, 0, 20},
    {kPowerUpHearingName, "QUIET STEPS", "Heard at half range", nullptr, "hearingPowerUp", 100, 50,
     25},
    {kPowerUpEnergyName, "LONG BEAM", "Beam lasts longer", "IsEnergyPowerUp", nullptr, 0, 0, 30},
    {kPowerUpShootingName, "QUICK SHOTS", "4-shot magazine", "IsShootPowerUp", nullptr, 0, 0, 40},
};

// Gives null both for an offer that has no variable of this type and for a name the assets don't
// hold, so the field it fills can be null. The Find check comes first so that Get is asked only
// for names that exist.
template <class T>
std::shared_ptr<T> SharedVariable(const char* name) {
    return name != nullptr && engine::Assets::Find(name) ? engine::Assets::Get<T>(name) : nullptr;
}

// The offset is measured from the parent's centre, and the object is named after the icon with an
// "Icon" prefix.
Image* Icon(RectTransform& parent, art::Icon icon, Vector2 offset, float size, const Color& color) {
    RectTransform* rect = MakeRect(std::string("Icon") + art::IconName(icon), parent, {0.5f, 0.5f},
                                   offset, {size, size});
    auto* image = AddImage(*rect, color);
    image->sprite = art::GetIcon(icon);
    // Icons lie on top of buttons, so they must not catch the pointer meant for the button below.
    image->raycastTarget = false;
    return image;
}

/// A small bar at the bottom of a power-up button: the coin price, the advert offer or the
/// bought mark.
GameObject* OfferBar(const char* name, RectTransform& button, const Color& color) {
    // The price, advert and bought bars all get this same place and size, so they cover one
    // another and the button has to show one at a time.
    RectTransform* bar = MakeRect(name, button, {0.5f, 0.0f}, {0, 60}, {270, 84});
    AddImage(*bar, color)->raycastTarget = false;
    return &bar->gameObject();
}

// Connects a press to a method on a screen component. The listener holds a handle and not a
// reference, so a press after the target has been destroyed does nothing.
template <class T, class Method>
void Bind(engine::Button& button, T& target, Method method) {
    const engine::Handle<T> handle(&target);
    button.onClick.AddListener([handle, method] {
        if (T* t = handle.Get()) (t->*method)();
    });
}

// Chosen by object name, compared as a std::string so that the text counts and not the pointer.
// The heart serves the health offer and also any name not listed here, so a new offer needs its
// own line to get a different icon.
art::Icon OfferIcon(const char* objectName) {
    const std::string name = objectName;
    if (name == kPowerUpBagName) return art::Icon::BagClosed;
    if (name == kPowerUpHearingName) return art::Icon::Footsteps;
    if (name == kPowerUpEnergyName) return art::Icon::Beam;
    if (name == kPowerUpShootingName) return art::Icon::Bullets;
    return art::Icon::Heart;
}

// Makes one offer card centred at x in the row, with the icon, title and detail above and the
// three overlapping bars at the bottom. The PowerUpBtn added last receives the bars, the values
// from the table and the coin animation that the offers share.
PowerUpBtn* BuildOffer(RectTransform& row, const PowerUpOffer& offer, float x,
                       CurrencyAnimationHandler& coins) {
    RectTransform* rect = MakeRect(offer.objectName, row, {0.5f, 0.5f}, {x, 0}, {320, 420});
    Image* background = AddImage(*rect, kCard);
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    button->targetGraphic = background;
    Icon(*rect, OfferIcon(offer.objectName), {0, 110}, 130, kGold);
    AddText(*MakeRect("Title", *rect, {0.5f, 0.5f}, {0, 10}, {300, 60}), offer.title, 44)->color =
        kGold;
    AddText(*MakeRect("Detail", *rect, {0.5f, 0.5f}, {0, -50}, {300, 50}), offer.detail, 30)
        ->color = kSoft;

    GameObject* coinBar = OfferBar(kCoinBarName, *rect, {0.3f, 0.24f, 0.08f, 1.0f});
    auto& coinRect = static_cast<RectTransform&>(coinBar->transform());
    Icon(coinRect, art::Icon::Coin, {-70, 0}, 52, kGold);
    AddText(*MakeRect("Price", coinRect, {0.5f, 0.5f}, {30, 0}, {150, 70}),
            std::to_string(offer.coinPrice), 50);
    GameObject* adBar = OfferBar(kAdBarName, *rect, kBlue);
    auto& adRect = static_cast<RectTransform&>(adBar->transform());
    Icon(adRect, art::Icon::Video, {-95, 0}, 48, Color::white);
    AddText(*MakeRect("Label", adRect, {0.5f, 0.5f}, {25, 0}, {200, 70}), "WATCH AD", 36);
    GameObject* equipped = OfferBar(kEquippedName, *rect, kGreen);
    AddText(*MakeFullRect("Label", equipped->transform()), "EQUIPPED", 40);
    // The offer starts as not bought, so the mark must not cover the price and advert bars.
    equipped->SetActive(false);

    // Filled while inactive: enabling it resets the ability and draws the offer.
    rect->gameObject().SetActive(false);
    auto* power = rect->gameObject().AddComponent<PowerUpBtn>();
    // One of these two is null for every row of the table, since a row names either a Bool or an
    // Int.
    power->powerUpBool = SharedVariable<BaseArchitecture::Variables::Bool>(offer.boolVariable);
    power->powerUpInt = SharedVariable<BaseArchitecture::Variables::Int>(offer.intVariable);
    power->initialValueInt = offer.initialValue;
    power->setAbilityValueInt = offer.abilityValue;
    power->initialValueBool = false;
    power->coinBar = coinBar;
    power->coinAmount = offer.coinPrice;
    power->adBar = adBar;
    power->equippedGO = equipped;
    power->powerUpButton = button;
    power->economyManager = economy::GetEconomyManager();
    power->currencyAnimationHandler = &coins;
    // Has to stay after the last field is set, because enabling already uses the variables, bars
    // and price.
    rect->gameObject().SetActive(true);
    return power;
}

/// A pile of coin images for the flying-coins animation, hidden until it plays.
RectTransform* BuildCoinPile(engine::Transform& parent) {
    RectTransform* pile = MakeRect(kPowerUpsCoinPileName, parent, {0.5f, 0.5f}, {0, 0}, {200, 200});
    // Scatters the ten coins with fixed arithmetic instead of random numbers, so the pile looks
    // the same on every run. The remainders keep x within -60 to 59 and y within -50 to 49: coin 3
    // gives 111 - 60 = 51 and 59 - 50 = 9.
    for (int i = 0; i < 10; ++i) {
        const float x = static_cast<float>((i * 37) % 120 - 60);
        const float y = static_cast<float>((i * 53) % 100 - 50);
        RectTransform* coin = MakeRect("Coin", *pile, {0.5f, 0.5f}, {x, y}, {56, 56});
        Image* image = AddImage(*coin, kGold);
        image->sprite = art::GetIcon(art::Icon::Coin);
        image->raycastTarget = false;
    }
    return pile;
}

/// A result screen's button in the bottom row, with its icon.
engine::Button* RowButton(const char* name, RectTransform& card, float x, const char* caption,
                          const Color& color, art::Icon icon) {
    // The height is fixed at 220 below the card's centre so the buttons line up; callers choose
    // only x, and at 300 wide their centres must be more than 300 apart.
    engine::Button* button =
        MakeButton(name, card, {0.5f, 0.5f}, {x, -220}, {300, 130}, caption, color);
    screens::AddLeadingIcon(*button, art::GetIcon(icon));
    return button;
}

/// A dimmed full screen with a card in the middle and a title.
RectTransform* MakeResultCard(GameObject& canvas, const char* title, const Color& titleColor) {
    // The panel fills the canvas and everything else hangs below the card, so positions on a
    // result screen are relative to the card and not to the screen.
    RectTransform* backdrop = MakeFullRect("Panel", canvas.transform());
    AddImage(*backdrop, {0.0f, 0.0f, 0.0f, 0.75f});  // holds the controls beneath
    RectTransform* card = MakeRect("Card", *backdrop, {0.5f, 0.5f}, {0, 0}, {1360, 780});
    AddImage(*card, kCard);
    AddText(*MakeRect("Title", *card, {0.5f, 1.0f}, {0, -85}, {1200, 130}), title, 96)->color =
        titleColor;
    return card;
}

/// The result's picture: an emblem beside the title, and on a win three stars under it.
void AddEmblem(RectTransform& card, art::Icon emblem, const Color& color, bool stars) {
    // The same colour at 18% opacity makes a soft halo. It is added before the emblem so that it
    // lies behind it.
    Icon(card, art::Icon::Disc, {-540, 330}, 170, {color.r, color.g, color.b, 0.18f});
    Icon(card, emblem, {-540, 330}, 130, color);
    if (!stars) return;
    const Vector2 at[] = {{-120, 190}, {0, 200}, {120, 190}};
    // The middle star, the one at x = 0, is larger (100 against 80) and sits 10 units higher than
    // its neighbours.
    for (const Vector2& p : at) Icon(card, art::Icon::Star, p, p.x == 0 ? 100 : 80, kGold);
}

/// The bars, texts and double-reward button every result screen shares.
void BuildResultBody(RectTransform& card, LevelResultBase& screen, const char* doubleName,
                     float doubleX, LoadingCanvas* loading) {
    // The balance, in the corner across from the emblem, clear of the title and the stars.
    Icon(card, art::Icon::Coin, {470, 330}, 60, kGold);
    // The "0" is only a placeholder; the screen component gets the text to write the balance into.
    screen.coinText = AddText(*MakeRect(kResultCoinTextName, card, {0.5f, 0.5f}, {600, 330},
                                        {160, 80}),
                              "0", 56, engine::TextAnchor::MiddleLeft);

    AddText(*MakeRect("CashLabel", card, {0.5f, 0.5f}, {-470, 90}, {240, 70}), "CASH", 50,
            engine::TextAnchor::MiddleRight);
    // Label, bar and amount share one line at y = 90; the coin line below repeats the same x
    // positions at y = -20, so the two should be moved together.
    Image* cash = MakeProgressBar(kResultCashFillName, card, {0.5f, 0.5f}, {40, 90}, {700, 56});
    cash->color = {0.3f, 0.85f, 0.4f, 1.0f};
    screen.cashFillImg = cash;
    screen.cashText = AddText(*MakeRect("CashText", card, {0.5f, 0.5f}, {530, 90}, {220, 70}),
                              "", 50, engine::TextAnchor::MiddleLeft);

    AddText(*MakeRect("CoinLabel", card, {0.5f, 0.5f}, {-470, -20}, {240, 70}), "COINS", 50,
            engine::TextAnchor::MiddleRight);
    screen.coinFillImg = MakeProgressBar(kResultCoinFillName, card, {0.5f, 0.5f}, {40, -20}, {700, 56});
    screen.earnedText = AddText(*MakeRect("EarnedText", card, {0.5f, 0.5f}, {530, -20}, {220, 70}),
                                "", 50, engine::TextAnchor::MiddleLeft);
    screen.earnedText->color = kGold;

    // The caller supplies x because the win row holds four buttons and the fail row three.
    engine::Button* twice = RowButton(doubleName, card, doubleX, "2X", kBlue, art::Icon::Video);
    AddText(*MakeRect("AdTag", twice->transform(), {0.5f, 0.0f}, {30, 18}, {220, 30}),
            "coins for an ad", 26)
        ->color = kSoft;
    // Bound through the base class, so this one line serves both LevelWin and LevelFail.
    Bind(*twice, screen, &LevelResultBase::OnPress_2xReward);
    screen.doubleRewardButton = &twice->gameObject();

    // Null if the assets hold no variable of that name.
    screen.currentLevelScore = SharedVariable<BaseArchitecture::Variables::Int>("currentLevelScore");
    screen.economyManager = economy::GetEconomyManager();
    screen.loadingCanvas = loading;
}

}  // namespace

// Returns the static table itself, so the pointer stays valid for the whole run and must not be
// freed; count receives the number of rows.
const PowerUpOffer* PowerUpOffers(int& count) {
    count = static_cast<int>(std::size(kOffers));
    return kOffers;
}

// The title, balance and loot line hang from the top edge, the offers from the centre, and the
// loading bar and play button from the bottom. The level manager may still be null here, as it is
// only stored in the panel.
PowerUpsPanel* BuildPowerUpsScreen(GameObject& canvas, LevelManager* levelManager) {
    engine::Transform& root = canvas.transform();
    AddImage(*MakeFullRect("Panel", root), kBackdrop);  // holds the controls beneath
    AddText(*MakeRect("Title", root, {0.5f, 1.0f}, {0, -90}, {1200, 120}), "POWER-UPS", 96)
        ->color = kGold;
    RectTransform* coinIcon = MakeRect("CoinIcon", root, {1.0f, 1.0f}, {-330, -90}, {72, 72});
    Image* coinImage = AddImage(*coinIcon, kGold);
    coinImage->sprite = art::GetIcon(art::Icon::Coin);
    coinImage->raycastTarget = false;
    engine::Text* coinText = AddText(
        *MakeRect(kPowerUpsCoinTextName, root, {1.0f, 1.0f}, {-170, -90}, {220, 80}), "0", 62,
        engine::TextAnchor::MiddleLeft);
    engine::Text* lootText =
        AddText(*MakeRect(kPowerUpsLootTextName, root, {0.5f, 1.0f}, {0, -215}, {1400, 80}), "", 60);
    engine::Text* hintText =
        AddText(*MakeRect(kPowerUpsHintTextName, root, {0.5f, 1.0f}, {0, -290}, {1400, 60}), "", 42);
    hintText->color = kSoft;

    // The coin animation: a pile in the middle flying to the balance, which it then shows.
    RectTransform* pile = BuildCoinPile(root);
    // Switched off before the first component goes on, so neither the coin animation nor the panel
    // can start with empty fields. Nothing below switches the canvas on again.
    canvas.SetActive(false);
    auto* coins = canvas.AddComponent<CurrencyAnimationHandler>();
    CurrencySettings settings;
    settings.currencyType = CurrencyType::Coins;
    settings.pileOfCurrency = &pile->gameObject();
    settings.counter = coinText;
    // The coins fly to the icon beside the balance, not to the number itself.
    settings.targetTransform = coinIcon;
    settings.spawnTransform = pile;
    coins->currencySettingsList.push_back(settings);

    RectTransform* row = MakeRect("PowerUpButtons", root, {0.5f, 0.5f}, {0, -40}, {1800, 420});
    int count = 0;
    const PowerUpOffer* offers = PowerUpOffers(count);
    for (int i = 0; i < count; ++i) {
        // Cards are 320 wide with centres 360 apart, which leaves gaps of 40. Five offers run from
        // -720 to 720 and fill the 1800-wide row; a sixth would be centred at 1080, outside the
        // row and the 1920-wide reference screen, so adding one means changing these numbers.
        BuildOffer(*row, offers[i], -720.0f + 360.0f * static_cast<float>(i), *coins);
    }

    // The loading panel and the play button share the same spot at the bottom of the screen, so
    // only one of them is meant to be visible at a time.
    RectTransform* loading = MakeRect(kPowerUpsLoadingPanelName, root, {0.5f, 0.0f}, {0, 150},
                                      {900, 140});
    AddText(*MakeRect("Label", *loading, {0.5f, 1.0f}, {0, -30}, {900, 60}), "Getting ready...", 44);
    Image* fill = MakeProgressBar("LoadingBar", *loading, {0.5f, 0.0f}, {0, 35}, {880, 36});
    engine::Button* play = MakeButton(kPlayButtonName, root, {0.5f, 0.0f}, {0, 150}, {460, 140},
                                      "PLAY", kGreen);
    screens::AddLeadingIcon(*play, art::GetIcon(art::Icon::Play));
    // Hidden at first because the loading bar occupies its place; the panel gets both objects so
    // it can swap them.
    play->gameObject().SetActive(false);

    // Added last, since it needs the texts, the bar and the button made above.
    auto* panel = canvas.AddComponent<PowerUpsPanel>();
    panel->loadingTime = kPowerUpsLoadingTime;
    panel->loadingFill = fill;
    panel->loadingPanel = &loading->gameObject();
    panel->playButton = &play->gameObject();
    panel->coinText = coinText;
    panel->lootText = lootText;
    panel->hintText = hintText;
    panel->economyManager = economy::GetEconomyManager();
    panel->levelManager = levelManager;
    Bind(*play, *panel, &PowerUpsPanel::PlayGame);
    return panel;
}

// The four buttons sit 330 apart at -495, -165, 165 and 495, which leaves gaps of 30 between them.
// The double-reward button takes the last place and is made in the shared body.
LevelWin* BuildWinScreen(GameObject& canvas, LoadingCanvas* loading) {
    RectTransform* card = MakeResultCard(canvas, "LEVEL COMPLETE", kGold);
    AddEmblem(*card, art::Icon::Trophy, kGold, true);
    // The card is complete by now; only the component has to wait for the canvas to be off, so
    // that its sound key and fields are set before it is enabled.
    canvas.SetActive(false);
    auto* win = canvas.AddComponent<LevelWin>();
    win->resultSoundKey = "LevelWin";
    BuildResultBody(*card, *win, kWinDoubleRewardButtonName, 495, loading);
    Bind(*RowButton(kWinNextButtonName, *card, -495, "NEXT", kGreen, art::Icon::Play), *win,
         &LevelWin::Next);
    Bind(*RowButton(kWinReplayButtonName, *card, -165, "REPLAY", kGrey, art::Icon::Retry), *win,
         &LevelWin::Replay);
    Bind(*RowButton(kWinHomeButtonName, *card, 165, "HOME", kGrey, art::Icon::Home), *win,
         &LevelWin::Home);
    return win;
}

// Follows the win screen's order of steps, but has no stars and no next button. Its three buttons
// are 340 apart, at -340, 0 and 340, with the double reward on the right.
LevelFail* BuildFailScreen(GameObject& canvas, LoadingCanvas* loading) {
    RectTransform* card = MakeResultCard(canvas, "LEVEL FAILED", kRed);
    AddEmblem(*card, art::Icon::Skull, kRed, false);
    canvas.SetActive(false);
    // The canvas must already be inactive here, for the same reason as on the win screen.
    auto* fail = canvas.AddComponent<LevelFail>();
    fail->resultSoundKey = "LevelFail";
    BuildResultBody(*card, *fail, kFailDoubleRewardButtonName, 340, loading);
    Bind(*RowButton(kFailReplayButtonName, *card, -340, "REPLAY", kGreen, art::Icon::Retry), *fail,
         &LevelFail::Replay);
    Bind(*RowButton(kFailHomeButtonName, *card, 0, "HOME", kGrey, art::Icon::Home), *fail,
         &LevelFail::Home);
    return fail;
}

}  // namespace game::hud
