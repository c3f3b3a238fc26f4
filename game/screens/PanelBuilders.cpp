// Layouts of the pause and settings panels, in the 1920×1080 reference units.
#include "game/screens/PanelBuilders.h"

#include "engine/objects/GameObject.h"
#include "engine/ui/Slider.h"
#include "game/art/Icons.h"
#include "game/art/Palette.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/screens/LoadingCanvas.h"
#include "game/screens/PausePanel.h"
#include "game/screens/ScreenWidgets.h"
#include "game/screens/SettingPanel.h"

namespace game::screens {

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;

const Color kBackdrop{0.0f, 0.0f, 0.0f, 0.72f};
const Color kCard{0.09f, 0.11f, 0.17f, 0.98f};
using art::palette::kGold;
using art::palette::kGreen;
using art::palette::kBlue;
using art::palette::kGrey;
const Color kRed{0.7f, 0.22f, 0.22f, 1.0f};

/// A full-screen dimmed backdrop that takes every touch, with a card in the middle.
RectTransform* MakeModal(const char* name, engine::Transform& parent, engine::Vector2 cardSize,
                         const char* title) {
    // The backdrop is the panel's root and the card its child. Only the card is returned, so
    // callers use card->parent() to reach the object that shows or hides the whole panel.
    RectTransform* panel = MakeFullRect(name, parent);
    AddImage(*panel, kBackdrop);
    RectTransform* card = MakeRect("Card", *panel, {0.5f, 0.5f}, {0, 0}, cardSize);
    AddImage(*card, kCard);
    // The heading is 80 units narrower than the card, so a card 1160 wide gets a title 1080 wide.
    engine::Text* heading =
        AddText(*MakeRect("Title", *card, {0.5f, 1.0f}, {0, -80}, {cardSize.x - 80, 110}), title, 80);
    heading->color = kGold;
    return card;
}

// The row is the track and carries the Slider component, while the fill and the handle are nested
// rectangles that the slider moves. Their images ignore the pointer, so a touch on either still
// lands on the track.
engine::Slider* MakeSlider(const char* name, engine::Transform& parent, engine::Vector2 offset,
                           const char* caption) {
    RectTransform* row = MakeRect(name, parent, {0.5f, 1.0f}, offset, {640, 44});
    AddImage(*row, {0.2f, 0.22f, 0.3f, 1.0f});  // the track takes the pointer
    RectTransform* fillArea = MakeFullRect("FillArea", *row);
    RectTransform* fill = MakeFullRect("Fill", *fillArea);
    AddImage(*fill, kGold)->raycastTarget = false;
    RectTransform* handleArea = MakeFullRect("HandleArea", *row);
    // The reduction equals the handle's width. On the 640-unit track the handle's centre can
    // travel 584 units, leaving half a handle, 28 units, at each end. Change the two numbers
    // together.
    handleArea->SetSizeDelta({-56, 0});  // the handle stays on the track at both ends
    RectTransform* handle = MakeFullRect("Handle", *handleArea);
    handle->SetSizeDelta({56, 28});
    AddImage(*handle, Color::white)->raycastTarget = false;
    auto* slider = row->gameObject().AddComponent<engine::Slider>();
    slider->fillRect = fill;
    slider->handleRect = handle;
    AddText(*MakeRect("Caption", *row, {0.0f, 0.5f}, {-130, 0}, {220, 60}), caption, 44,
            engine::TextAnchor::MiddleRight);
    return slider;
}

// Connects a button to a member function that takes no arguments. The listener keeps a handle with
// the method pointer, so a press after the target is destroyed does nothing.
template <class T, class Method>
void Bind(engine::Button& button, T& target, Method method) {
    const engine::Handle<T> handle(&target);
    button.onClick.AddListener([handle, method] {
        if (T* t = handle.Get()) (t->*method)();
    });
}

// Two buttons in one place, the one for the current choice showing; a press stores the other
// choice, which every enemy's mark reads from then on.
void BuildMarksToggle(RectTransform& card) {
    engine::Button* on = MakeButton(kMarksOnButtonName, card, {0.5f, 1.0f}, {270, -460},
                                    {500, 110}, "ENEMY MARKS: ON", kGreen);
    engine::Button* off = MakeButton(kMarksOffButtonName, card, {0.5f, 1.0f}, {270, -460},
                                     {500, 110}, "ENEMY MARKS: OFF", kGrey);
    // The stored preference decides which button shows first. The two share one rectangle, so
    // exactly one of them may be active at a time.
    const bool shown = PreferenceHandler::ShowAwarenessIcons();
    on->gameObject().SetActive(shown);
    off->gameObject().SetActive(!shown);
    const engine::Handle<GameObject> onObject(&on->gameObject());
    const engine::Handle<GameObject> offObject(&off->gameObject());
    // Both listeners hold a copy of this function, so storing the choice and swapping the buttons
    // cannot drift apart. It works on handles to the button objects and needs no SettingPanel.
    const auto choose = [onObject, offObject](bool show) {
        PreferenceHandler::SetShowAwarenessIcons(show);
        if (GameObject* o = onObject.Get()) o->SetActive(show);
        if (GameObject* o = offObject.Get()) o->SetActive(!show);
    };
    on->onClick.AddListener([choose] { choose(false); });
    off->onClick.AddListener([choose] { choose(true); });
}

}  // namespace

// Builds the card's contents, hands the panel component the widgets it works with, and routes
// their events to it.
SettingPanel* BuildSettingPanel(engine::Transform& parent) {
    RectTransform* card = MakeModal(kSettingPanelName, parent, {1160, 820}, "SETTINGS");
    // The component goes on the backdrop's object, not on the card, so the dimming disappears
    // together with the card when the panel is hidden.
    GameObject& panelObject = card->parent()->gameObject();
    auto* panel = panelObject.AddComponent<SettingPanel>();

    engine::Slider* sound = MakeSlider(kSoundSliderName, *card, {110, -230}, "SOUND");
    engine::Slider* music = MakeSlider(kMusicSliderName, *card, {110, -330}, "MUSIC");
    // Gives both sliders a full starting position without raising onValueChanged, so the placement
    // does not count as the player changing a volume.
    sound->SetValueWithoutNotify(1.0f);
    music->SetValueWithoutNotify(1.0f);
    panel->soundVolumeSlider = sound;
    panel->musicVolumeSlider = music;
    // One handle serves the slider and haptic listeners below, which need to pass an argument and
    // so cannot use Bind.
    const engine::Handle<SettingPanel> self(panel);
    sound->onValueChanged.AddListener([self](float v) {
        if (SettingPanel* p = self.Get()) p->OnSoundVolumeSlider(v);
    });
    music->onValueChanged.AddListener([self](float v) {
        if (SettingPanel* p = self.Get()) p->OnMusicVolumeSlider(v);
    });

    engine::Button* hapticOn = MakeButton(kHapticOnButtonName, *card, {0.5f, 1.0f}, {-270, -460},
                                          {500, 110}, "HAPTICS: ON", kGreen);
    engine::Button* hapticOff = MakeButton(kHapticOffButtonName, *card, {0.5f, 1.0f}, {-270, -460},
                                           {500, 110}, "HAPTICS: OFF", kGrey);
    BuildMarksToggle(*card);
    // Both haptic buttons occupy the same place, so one has to start hidden. The panel receives
    // both objects just below.
    hapticOff->gameObject().SetActive(false);
    panel->hapticOn = &hapticOn->gameObject();
    panel->hapticOff = &hapticOff->gameObject();
    hapticOn->onClick.AddListener([self] {
        if (SettingPanel* p = self.Get()) p->OnPress_Haptic(true);
    });
    hapticOff->onClick.AddListener([self] {
        if (SettingPanel* p = self.Get()) p->OnPress_Haptic(false);
    });

    Bind(*MakeButton(kPrivacyButtonName, *card, {0.5f, 1.0f}, {-270, -600}, {500, 110},
                     "PRIVACY POLICY", kBlue),
         *panel, &SettingPanel::PrivacyPolicy);
    Bind(*MakeButton(kWithdrawConsentButtonName, *card, {0.5f, 1.0f}, {270, -600}, {500, 110},
                     "AD CONSENT", kBlue),
         *panel, &SettingPanel::WithDrawConsent);
    Bind(*MakeButton(kSettingsCloseButtonName, *card, {1.0f, 1.0f}, {-70, -70}, {100, 100}, "X",
                     kRed),
         *panel, &SettingPanel::OnPress_CrossBtn);
    panel->versionTxt = AddText(
        *MakeRect(kSettingsVersionTextName, *card, {0.5f, 0.0f}, {0, 60}, {600, 60}), "", 36);
    // Returned hidden; the menu's settings button shows it by activating this same object.
    panelObject.SetActive(false);
    return panel;
}

// The settings panel must already exist, since this panel keeps a pointer to its object. Unlike
// the settings panel, this one is deactivated before its component is added, and it is returned
// still inactive.
PausePanel* BuildPausePanel(engine::Transform& parent, SettingPanel& settings,
                            LoadingCanvas* loading) {
    RectTransform* card = MakeModal(kPausePanelName, parent, {820, 800}, "PAUSED");
    GameObject& panelObject = card->parent()->gameObject();
    // Filled while inactive: enabling it stops time.
    panelObject.SetActive(false);
    auto* panel = panelObject.AddComponent<PausePanel>();
    panel->settingPanel = &settings.gameObject();
    panel->LoadingCanvas = loading;
    // One row of the menu. The member pointer lets a single loop below connect buttons that call
    // different methods.
    struct Entry {
        const char* name;
        const char* caption;
        art::Icon icon;
        Color color;
        void (PausePanel::*method)();
    };
    // The order here is the order on the card, from top to bottom.
    const Entry entries[] = {
        {kPauseResumeButtonName, "RESUME", art::Icon::Play, kGreen, &PausePanel::CloseBtn},
        {kPauseReplayButtonName, "REPLAY", art::Icon::Retry, kBlue, &PausePanel::Replay},
        {kPauseHomeButtonName, "HOME", art::Icon::Home, kBlue, &PausePanel::Home},
        {kPauseSettingsButtonName, "SETTINGS", art::Icon::Settings, kGrey, &PausePanel::SettingBtn},
    };
    // Rows are 150 units apart and 120 high, which leaves gaps of 30. The four entries land at
    // -230, -380, -530 and -680. A fifth would fall at -830, beyond the bottom of the 800-unit
    // card, so adding one means a taller card or tighter rows.
    float y = -230.0f;
    for (const Entry& e : entries) {
        engine::Button* button =
            MakeButton(e.name, *card, {0.5f, 1.0f}, {0, y}, {560, 120}, e.caption, e.color);
        AddLeadingIcon(*button, art::GetIcon(e.icon));
        Bind(*button, *panel, e.method);
        y -= 150.0f;
    }
    return panel;
}

// Gets a canvas of its own, separate from the menu or the panels, so it can cover the screen
// whatever they are showing.
LoadingCanvas* BuildLoadingScreen() {
    GameObject* canvas = MakeCanvas(kLoadingScreenName, 800);
    engine::Transform& root = canvas->transform();
    AddImage(*MakeFullRect("Background", root), {0.04f, 0.04f, 0.06f, 1.0f});
    AddText(*MakeRect("Title", root, {0.5f, 0.5f}, {0, 80}, {1000, 120}), "Loading...", 80);
    // Placed on the canvas object itself, so when LoadNextScene activates its own object the
    // background, the title and the bar all appear with it.
    auto* loading = canvas->AddComponent<LoadingCanvas>();
    loading->loadingBarImage =
        MakeProgressBar("LoadingBar", root, {0.5f, 0.5f}, {0, -80}, {900, 40});
    // Stays hidden until LoadNextScene turns it on, which it has to do before it can start its
    // coroutine.
    canvas->SetActive(false);
    return loading;
}

}  // namespace game::screens
