// Layout in the canvas's 1920×1080 reference units. Each control is anchored to the screen
// corner or edge it sits by, so other aspect ratios keep it on screen. The controls talk to
// their targets through handles: a control pressed after its target is gone does nothing.
#include "game/hud/HudBuilder.h"

#include <memory>
#include <string>

#include "engine/content/Assets.h"
#include "engine/objects/GameObject.h"
#include "engine/objects/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Joystick.h"
#include "engine/ui/controls/OnScreenButton.h"
#include "game/art/Palette.h"
#include "game/core/GameEnums.h"
#include "game/core/GameEvents.h"
#include "game/flow/GameManager.h"
#include "game/core/IBagCapacity.h"
#include "game/hand/StretchHandUI.h"
#include "game/hud/ControlLook.h"
#include "game/art/Icons.h"
#include "game/hud/LevelScreens.h"
#include "game/hud/Message.h"
#include "game/hud/MiniMapCameraFollow.h"
#include "game/hud/MiniMapView.h"
#include "game/hud/UiManager.h"
#include "game/interaction/Interactor.h"
#include "game/levels/LevelManager.h"
#include "game/persistence/variables/Bool.h"
#include "game/persistence/variables/Int.h"
#include "game/hud/EnergyButtonHandler.h"
#include "game/player/MovementController.h"
#include "game/player/PlayerRig.h"
#include "game/screens/LoadingCanvas.h"
#include "game/screens/PanelBuilders.h"
#include "game/screens/PausePanel.h"
#include "game/screens/PowerUpsPanel.h"
#include "game/screens/SettingPanel.h"

namespace game::hud {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::OnScreenButton;
using engine::RectTransform;
using engine::Vector2;

// Anchors run from 0 at the left and bottom edges to 1 at the right and top, so controls by the
// right edge take negative x offsets and those by the top take negative y offsets.
const Vector2 kBottomRight{1.0f, 0.0f};
const Vector2 kBottomCentre{0.5f, 0.0f};
const Vector2 kTopLeft{0.0f, 1.0f};
const Vector2 kTopRight{1.0f, 1.0f};
const Vector2 kCentre{0.5f, 0.5f};
const Color kMeterColor{0.35f, 0.85f, 1.0f, 0.95f};
const Color kPanelColor{0.03f, 0.04f, 0.07f, 0.82f};
using art::palette::kGold;

// Both anchors sit on one point, so the rectangle keeps a fixed size and does not stretch with its
// parent. The pivot picks which point of the rectangle lands on the position: its centre by
// default, or its top left corner when kTopLeft is passed, as the counters and the mini-map do.
RectTransform* MakeRect(const char* name, engine::Transform& parent, Vector2 anchor,
                        Vector2 position, Vector2 size, Vector2 pivot = kCentre) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    // The cast is unchecked and holds only because CreateWith made the object with a RectTransform
    // as its transform.
    auto* rt = static_cast<RectTransform*>(&go->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

/// A rectangle over the whole of its parent.
RectTransform* MakeFill(const char* name, engine::Transform& parent) {
    // With the anchors on opposite corners, the size delta is added to the parent's size instead
    // of being the size itself. Zero matches the parent exactly, and a negative value insets the
    // rectangle, which BuildBag uses for its fill bar.
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    auto* rt = static_cast<RectTransform*>(&go->transform());
    rt->SetAnchors(Vector2::zero, Vector2::one);
    rt->SetPivot(kCentre);
    rt->SetSizeDelta(Vector2::zero);
    rt->SetAnchoredPosition(Vector2::zero);
    return rt;
}

// Pass takesPointer as true only for the part of a control that should catch the touch. Icons,
// rings and hints laid over it pass false, so they don't take touches meant for what lies beneath.
Image* AddImage(RectTransform& rt, const Color& color, art::Icon sprite, bool takesPointer) {
    auto* image = rt.gameObject().AddComponent<Image>();
    image->color = color;
    image->sprite = art::GetIcon(sprite);
    image->raycastTarget = takesPointer;
    return image;
}

// A flat rectangle with no sprite that lets touches through by default. A caller that wants it to
// stop them sets raycastTarget on the returned image, as the bag panel does.
Image* AddPlainImage(RectTransform& rt, const Color& color) {
    auto* image = rt.gameObject().AddComponent<Image>();
    image->color = color;
    image->raycastTarget = false;
    return image;
}

engine::Text* AddText(RectTransform& rt, const std::string& text, int size,
                      engine::TextAnchor alignment, const Color& color = Color::white) {
    auto* label = rt.gameObject().AddComponent<engine::Text>(text);
    label->fontSize = size;
    label->alignment = alignment;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

/// The icon on a control, drawn over its disc and never taking the pointer itself.
Image* AddIcon(RectTransform& control, art::Icon icon, float fraction = 0.62f) {
    // The size comes from the control's sizeDelta, so the control needs a fixed size, as MakeRect
    // gives it; one stretched by MakeFill would yield zero. A 150 unit control gets a 93 unit
    // icon.
    const Vector2 size = control.sizeDelta() * fraction;
    RectTransform* rt = MakeRect("Icon", control, kCentre, Vector2::zero, size);
    // The object is renamed after creation, so a lookup by name has to use the suffixed form and
    // not plain "Icon".
    rt->gameObject().name = std::string("Icon") + art::IconName(icon);
    return AddImage(*rt, Color::white, icon, false);
}

// Ties a press look to a control. Either image may be null; the bag passes no icon.
ControlLook* AddLook(GameObject& control, Image* background, Image* icon) {
    auto* look = control.AddComponent<ControlLook>();
    look->background = background;
    look->icon = icon;
    // The button is picked up only if it is already on the object, so add the OnScreenButton
    // before calling this. The hand has none, and its look is given the energy handler and the
    // lock by BuildActions instead.
    if (auto* button = control.GetComponent<OnScreenButton>()) look->button = button;
    return look;
}

/// A round control: disc, icon, press look.
OnScreenButton* MakeControl(const char* name, engine::Transform& parent, Vector2 anchor,
                            Vector2 position, float size, art::Icon icon, bool toggle = false) {
    RectTransform* rt = MakeRect(name, parent, anchor, position, {size, size});
    // The disc is the part that takes the pointer, so the touch area is the full square of the
    // given size, not just the icon.
    Image* disc = AddImage(*rt, Color::white, art::Icon::Disc, true);
    auto* button = rt->gameObject().AddComponent<OnScreenButton>();
    button->toggleMode = toggle;
    AddLook(rt->gameObject(), disc, AddIcon(*rt, icon));
    return button;
}

/// Gives a control made elsewhere (the player rig's) the same disc, icon and press look.
void DecorateControl(const char* name, art::Icon icon) {
    // The control is found by name and skipped quietly if it isn't there, so a HUD without the
    // player rig's buttons still builds.
    GameObject* go = GameObject::Find(name);
    if (go == nullptr) return;
    // Checked cast, unlike in MakeRect: this object was created elsewhere, so its transform may
    // not be a RectTransform. The image is also required, because its sprite is replaced in place
    // and its colour is kept.
    auto* rt = dynamic_cast<RectTransform*>(&go->transform());
    Image* disc = go->GetComponent<Image>();
    if (rt == nullptr || disc == nullptr) return;
    disc->sprite = art::GetIcon(art::Icon::Disc);
    AddLook(*go, disc, AddIcon(*rt, icon));
}

void DecorateJoystick(GameObject& controls) {
    // Restyles the stick's existing images without touching its behaviour. Ring and knob are
    // handled separately, so either one can be absent and the other still gets its look.
    auto* stick = controls.GetComponentInChildren<engine::Joystick>();
    if (stick == nullptr) return;
    if (RectTransform* base = stick->background.Get()) {
        if (auto* image = base->gameObject().GetComponent<Image>()) {
            image->sprite = art::GetIcon(art::Icon::Ring);
            image->color = {1.0f, 1.0f, 1.0f, 0.45f};
        }
        // A shade inside the ring, under the knob, so the white stick shows over a bright floor
        // too; it moves with the ring.
        RectTransform* shade =
            MakeRect("JoystickShade", *base, kCentre, Vector2::zero, base->sizeDelta() * 0.8f);
        // The shade has just been added after the ring's existing children and would be drawn over
        // them; moving it to first place puts it at the bottom.
        shade->SetAsFirstSibling();
        AddImage(*shade, {0.03f, 0.04f, 0.07f, 0.35f}, art::Icon::Disc, false);
    }
    if (RectTransform* knob = stick->handle.Get()) {
        if (auto* image = knob->gameObject().GetComponent<Image>()) {
            image->sprite = art::GetIcon(art::Icon::Disc);
            image->color = {1.0f, 1.0f, 1.0f, 0.7f};
        }
    }
}

void DecorateLookArea(GameObject& controls) {
    // Only the controls canvas handed in is searched. When BuildHud has made its own canvas there
    // is no look area, and no hint is drawn.
    engine::Transform* area = controls.transform().Find(player::kLookAreaName);
    if (area == nullptr) return;
    // Hung from the middle of the area's top edge: centred 70 units down and 90 high, it covers 25
    // to 115 units below that edge. It takes no pointer, so a drag can start on top of it.
    RectTransform* hint = MakeRect("LookHint", *area, {0.5f, 1.0f}, {0.0f, -70.0f}, {90.0f, 90.0f});
    AddImage(*hint, {1.0f, 1.0f, 1.0f, 0.3f}, art::Icon::Look, false);
}

// Makes a separate root canvas. The order decides which screen lies on top: gameplay 0 (when made
// here), power-ups 10, win and fail 20, pause 25, message 30. A new screen needs a value that fits
// this ladder.
GameObject* MakeCanvas(const char* name, int order) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name);
    // Half way between matching width and matching height, so neither direction alone sets the
    // scale on screens that aren't 16:9.
    go->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    go->AddComponent<engine::Canvas>()->sortingOrder = order;
    return go;
}

// Looks a variable up by its asset name and gives null when there is no such asset, so whoever
// receives the pointer must allow for null. The name is the only link between users: UiManager and
// the energy handler both ask for "IsEnergyPowerUp", so the spelling must match.
template <class T>
std::shared_ptr<T> SharedVariable(const char* name) {
    return engine::Assets::Find(name) ? engine::Assets::Get<T>(name) : nullptr;
}

// --- the pieces -------------------------------------------------------------------------------

void BuildCounters(engine::Transform& root, UiManager& ui) {
    // A dark backing, like the mini-map's, keeps the white count readable over bright floors.
    RectTransform* backing = MakeRect("CounterBackground", root, kTopLeft, {28.0f, -80.0f},
                                      {330.0f, 80.0f}, kTopLeft);
    AddPlainImage(*backing, kPanelColor);
    // Later children are drawn over earlier ones, so the coin and the count must follow the
    // backing. The coin is centred on it vertically: the backing spans 80 to 160 units below the
    // top and the coin 92 to 148.
    RectTransform* coin = MakeRect("CashIcon", root, kTopLeft, {40.0f, -92.0f}, {56.0f, 56.0f},
                                   kTopLeft);
    AddImage(*coin, kGold, art::Icon::Cash, false);
    RectTransform* counter = MakeRect(kCoinTargetTextName, root, kTopLeft, {112.0f, -90.0f},
                                      {520.0f, 64.0f}, kTopLeft);
    ui.CoinTargetText = AddText(*counter, "0/0", 50, engine::TextAnchor::MiddleLeft);

    RectTransform* toast = MakeRect(kToastTextName, root, {0.5f, 1.0f}, {0.0f, -800.0f},
                                    {1300.0f, 90.0f}, {0.5f, 1.0f});
    AddPlainImage(*toast, {0.0f, 0.0f, 0.0f, 0.55f});
    ui.ToastText = AddText(*toast, "", 46, engine::TextAnchor::MiddleCenter, {1.0f, 0.9f, 0.3f, 1.0f});
    // Starts hidden, backing and text together, since both are on this one object. UiManager
    // receives only the text and reaches the object through it.
    toast->gameObject().SetActive(false);
}

void BuildCrosshair(engine::Transform& root, UiManager& ui) {
    // The parent draws nothing itself; it groups the bars so that UiManager can handle the whole
    // crosshair through one handle.
    RectTransform* crosshair = MakeRect(kCrosshairName, root, kCentre, Vector2::zero, {64.0f, 64.0f});
    struct Bar {
        const char* name;
        Vector2 position;
        Vector2 size;
    };
    // Positions are bar centres. The top bar, at 20 with a height of 20, runs from 10 to 30, and
    // the dot reaches 3, which leaves a gap of 7. The outer end at 30 stays inside the 64 unit
    // parent, which reaches 32.
    const Bar bars[] = {{"Top", {0, 20}, {6, 20}},    {"Bottom", {0, -20}, {6, 20}},
                        {"Left", {-20, 0}, {20, 6}},  {"Right", {20, 0}, {20, 6}},
                        {"Dot", {0, 0}, {6, 6}}};
    for (const Bar& bar : bars) {
        RectTransform* rt = MakeRect(bar.name, *crosshair, kCentre, bar.position, bar.size);
        AddPlainImage(*rt, Color::white);
    }
    ui.Crosshair = crosshair;
}

void BuildBag(engine::Transform& root, const HudSetup& setup, UiManager& ui, HudParts& parts) {
    // Shared by the disc and the button so that they stay concentric. The disc covers 175 to 325
    // units from the right edge and the pause button 35 to 145, so moving either one uses up the
    // 30 units between them.
    const Vector2 at{-250.0f, -95.0f};
    RectTransform* disc = MakeRect("BagPackBackground", root, kTopRight, at, {150.0f, 150.0f});
    Image* background = AddImage(*disc, Color::white, art::Icon::Disc, false);
    RectTransform* bagRect = MakeRect(kBagPackButtonName, root, kTopRight, at, {128.0f, 128.0f});
    AddImage(*bagRect, Color::white, art::Icon::BagClosed, true);
    parts.bag = bagRect->gameObject().AddComponent<OnScreenButton>();
    parts.bag->toggleMode = true;
    // The disc is a separate object behind the button, so it is passed in as the background. The
    // bag sprite is the button's own image, and UiManager gets both the closed and the open
    // version of it.
    AddLook(bagRect->gameObject(), background, nullptr);
    ui.BagPackButton = parts.bag;
    ui.bagPackSmall = art::GetIcon(art::Icon::BagClosed);
    ui.bagPackLarge = art::GetIcon(art::Icon::BagOpen);

    RectTransform* barBack = MakeRect("BagFillBackground", root, kTopRight, {-250.0f, -190.0f},
                                      {170.0f, 22.0f});
    AddPlainImage(*barBack, {0.0f, 0.0f, 0.0f, 0.55f});
    RectTransform* fill = MakeFill(kBagFillName, *barBack);
    // Shrinks the fill by 3 units on each side, so the 170 by 22 backing shows as a border around
    // a 164 by 16 bar.
    fill->SetSizeDelta({-6.0f, -6.0f});
    Image* bar = AddPlainImage(*fill, {0.3f, 0.9f, 0.4f, 1.0f});
    // The fill amount only shows on an image of the Filled type. The bar grows from the left and
    // starts empty.
    bar->type = Image::Type::Filled;
    bar->fillMethod = Image::FillMethod::Horizontal;
    bar->fillOrigin = Image::Left;
    bar->SetFillAmount(0.0f);
    ui.FillBagPackImage = bar;
    // Loot taken with the crosshair flies to the bag icon.
    if (setup.interactor != nullptr) setup.interactor->BagPackTransform = bagRect;

    RectTransform* panel = MakeRect(kBagPackPanelName, root, kCentre, {0.0f, 40.0f}, {900.0f, 640.0f});
    // Turned back on so that the open panel stops touches from reaching the controls underneath
    // it.
    AddPlainImage(*panel, kPanelColor)->raycastTarget = true;
    RectTransform* title = MakeRect("Title", *panel, {0.5f, 1.0f}, {0.0f, -50.0f}, {800.0f, 80.0f});
    AddText(*title, "BAG", 56, engine::TextAnchor::MiddleCenter, kGold);
    panel->gameObject().SetActive(false);
    ui.BagPackPanel = &panel->gameObject();
    parts.bagPackPanel = &panel->gameObject();
}

// The player is null when the setup has no movement controller; the map is still built, and the
// camera follower is left without a target.
void BuildMiniMap(engine::Transform& root, UiManager& ui, engine::Transform* player) {
    RectTransform* panel = MakeRect(kMinimapName, root, kTopLeft, {40.0f, -180.0f},
                                    {280.0f, 280.0f}, kTopLeft);
    AddPlainImage(*panel, {0.02f, 0.03f, 0.06f, 0.6f});
    // Created before the marker, so whatever is placed in the content is drawn beneath the
    // player's arrow.
    RectTransform* content = MakeFill("MapContent", *panel);
    RectTransform* marker = MakeRect("MapPlayer", *panel, kCentre, Vector2::zero, {22.0f, 22.0f});
    AddImage(*marker, {1.0f, 0.3f, 0.25f, 1.0f}, art::Icon::Player, false);

    // Created without a parent, so it is not part of the gameplay canvas and stays active when
    // that canvas is switched off.
    GameObject* cameraObject = GameObject::Create(kMiniMapCameraName);
    auto* follow = cameraObject->AddComponent<MiniMapCameraFollow>();
    follow->target = player;
    follow->offset = {0.0f, 20.0f, 0.0f};
    // Both ends of the clamp equal the offset's height of 20. Change them together with the
    // offset, or the two will disagree.
    follow->yClamp = {20.0f, 20.0f};

    auto* view = panel->gameObject().AddComponent<MiniMapView>();
    view->follow = follow;
    view->content = content;
    view->marker = marker;
    ui.MinimapCanvas = &panel->gameObject();
}

void BuildActions(engine::Transform& root, const HudSetup& setup, UiManager& ui, HudParts& parts) {
    // Jump, fire, beam and hand go under this group, so UiManager can show or hide them as one
    // through InteractionButton. Interact, deposit and pause hang from the root and are
    // unaffected. InteractionButton is this group; InteractButton is the single use button further
    // down.
    RectTransform* group = MakeFill(kActionButtonsName, root);
    ui.InteractionButton = &group->gameObject();

    // Offsets are to the control's centre, measured from the bottom right corner. Jump spans 325
    // to 475 units up and fire 525 to 675, so 50 units separate them.
    parts.jump = MakeControl(kJumpButtonName, *group, kBottomRight, {-160.0f, 400.0f}, 150.0f,
                             art::Icon::Jump);
    parts.fire = MakeControl(kFireButtonName, *group, kBottomRight, {-160.0f, 600.0f}, 150.0f,
                             art::Icon::Fire);
    parts.beam = MakeControl(kBeamButtonName, *group, kBottomRight, {-640.0f, 150.0f}, 150.0f,
                             art::Icon::Beam);

    // The hand: the energy handler comes first so the button's touches reach it.
    RectTransform* hand = MakeRect(kHandButtonName, *group, kBottomRight, {-420.0f, 330.0f},
                                   {210.0f, 210.0f});
    auto* energy = hand->gameObject().AddComponent<EnergyButtonHandler>();
    Image* disc = AddImage(*hand, Color::white, art::Icon::Disc, true);
    auto* lock = hand->gameObject().AddComponent<engine::Button>();
    lock->colors.disabledColor = Color::white;  // the look dims it instead
    // At 300 units it reaches 45 beyond the 210 unit hand disc on each side, so the charge stays
    // visible around a finger-sized button.
    RectTransform* charge = MakeRect("ChargeEffect", *hand, kCentre, Vector2::zero, {300.0f, 300.0f});
    AddImage(*charge, {0.45f, 0.9f, 1.0f, 0.5f}, art::Icon::Disc, false);
    // The handler scales the effect between 0 and 1, so it starts at the empty end and inactive.
    // Only x and y are zeroed.
    charge->SetLocalScale({0.0f, 0.0f, 1.0f});
    charge->gameObject().SetActive(false);
    // The ring is 236 units against the disc's 210, so the meter shows 13 units beyond the
    // button's edge all round.
    RectTransform* meterRect = MakeRect(kEnergyMeterName, *hand, kCentre, Vector2::zero,
                                        {236.0f, 236.0f});
    Image* meter = AddImage(*meterRect, kMeterColor, art::Icon::Ring, false);
    meter->type = Image::Type::Filled;
    meter->fillMethod = Image::FillMethod::Radial360;
    meter->fillOrigin = Image::Radial360Top;
    meter->fillClockwise = true;
    // Added after the charge effect and the ring so that it is drawn above both.
    Image* icon = AddIcon(*hand, art::Icon::Hand);
    ControlLook* look = AddLook(hand->gameObject(), disc, icon);
    look->energy = energy;
    look->lock = lock;

    energy->IsActionButtonPressed = SharedVariable<BaseArchitecture::Variables::Bool>("IsActionButtonPressed");
    energy->IsEnergyPowerUp = SharedVariable<BaseArchitecture::Variables::Bool>("IsEnergyPowerUp");
    energy->fillImage = meter;
    energy->ChargeParticles = &charge->transform();
    energy->energyPowerUpButton = lock;
    if (setup.hand != nullptr) energy->StretchHandUI = setup.hand;
    parts.energy = energy;

    // The beam has its own button, but its charge and drain live in the hand's handler because
    // both use one meter. Press and release must both be wired: the beam keeps draining while
    // held, and the release is what tells the handler to stop.
    const engine::Handle<EnergyButtonHandler> beamTarget(*energy);
    parts.beam->onPress.AddListener([beamTarget] {
        if (EnergyButtonHandler* e = beamTarget.Get()) e->OnPointerDownCallBack();
    });
    parts.beam->onRelease.AddListener([beamTarget] {
        if (EnergyButtonHandler* e = beamTarget.Get()) e->OnPointerUpCallBack();
    });

    // Without a movement controller the jump button is still drawn but does nothing. Otherwise it
    // works as a held state: the flag goes up on press and down on release, so both listeners are
    // needed or the input would stay on.
    if (setup.movement != nullptr) {
        const engine::Handle<MovementController> mover(*setup.movement);
        parts.jump->onPress.AddListener([mover] {
            if (MovementController* m = mover.Get()) m->Input_Jump = true;
        });
        parts.jump->onRelease.AddListener([mover] {
            if (MovementController* m = mover.Get()) m->Input_Jump = false;
        });
    }

    // Shown only while the crosshair rests on something to use; the interactor says when.
    parts.interact = MakeControl(kInteractButtonName, root, kBottomRight, {-420.0f, 590.0f}, 170.0f,
                                 art::Icon::Interact);
    if (setup.interactor != nullptr) {
        const engine::Handle<Interactor> interactor(*setup.interactor);
        parts.interact->onPress.AddListener([interactor] {
            if (Interactor* i = interactor.Get()) i->OnInteractableButtonPressed();
        });
    }
    parts.interact->gameObject().SetActive(false);
    ui.InteractButton = parts.interact;

    // Shown while the player stands in the deposit area with loot to deposit.
    parts.deposit = MakeControl(kDepositButtonName, root, kBottomCentre, {0.0f, 230.0f}, 190.0f,
                                art::Icon::Deposit);
    // Hangs below the button: the deposit control's lower edge is 135 units above the screen's
    // bottom, and the label is centred 40 under that, covering 65 to 125.
    RectTransform* label = MakeRect("Label", parts.deposit->transform(), {0.5f, 0.0f},
                                    {0.0f, -40.0f}, {400.0f, 60.0f});
    AddText(*label, "DEPOSIT", 44, engine::TextAnchor::MiddleCenter, kGold);
    // Raised as a global event, so the button needs no handle to a deposit target and works with
    // whatever has subscribed.
    parts.deposit->onPress.AddListener([] { GameEvents::InvokeOnDepositPressed(); });
    parts.deposit->gameObject().SetActive(false);
    ui.DepositButton = parts.deposit;

    parts.pause = MakeControl(kPauseButtonName, root, kTopRight, {-90.0f, -95.0f}, 110.0f,
                              art::Icon::Pause);
    // The press listener is added later by BuildPause, once the panel it opens exists.
    ui.PauseButton = parts.pause;
}

PowerUpsPanel* BuildPowerUps(UiManager& ui, const HudSetup& setup) {
    GameObject* canvas = MakeCanvas(kPowerUpsCanvasName, 10);
    PowerUpsPanel* panel = BuildPowerUpsScreen(*canvas, setup.levelManager);
    // Switched off only after its contents are built; UiManager keeps the handle for showing it.
    canvas->SetActive(false);
    ui.powerUpsCanvas = canvas;
    return panel;
}

void BuildResults(UiManager& ui, LoadingCanvas* loading) {
    GameObject* win = MakeCanvas(kLevelCompleteCanvasName, 20);
    BuildWinScreen(*win, loading);
    win->SetActive(false);
    ui.levelCompleteCanvas = win;

    GameObject* fail = MakeCanvas(kLevelFailCanvasName, 20);
    BuildFailScreen(*fail, loading);
    fail->SetActive(false);
    ui.levelFailCanvas = fail;
    if (GameObject* replay = GameObject::Find(kFailReplayButtonName)) {
        ui.RestartBtn = replay->GetComponent<engine::Button>();
    }
}

/// The pause and settings panels over the gameplay screen; the HUD's pause button opens them.
void BuildPause(HudParts& parts, LoadingCanvas* loading) {
    GameObject* canvas = MakeCanvas(kPauseCanvasName, 25);
    // The settings panel has to be built first, because the pause panel takes a reference to it.
    // The canvas itself is not switched off here, unlike the other screens: opening acts on the
    // pause panel's own object.
    SettingPanel* settings = screens::BuildSettingPanel(canvas->transform());
    PausePanel* pause = screens::BuildPausePanel(canvas->transform(), *settings, loading);
    parts.pausePanel = pause;
    // parts.pause is filled in by BuildActions, so that has to run before this function.
    if (parts.pause == nullptr) return;
    const engine::Handle<PausePanel> panel(pause);
    parts.pause->onPress.AddListener([panel] {
        if (PausePanel* p = panel.Get()) p->gameObject().SetActive(true);
    });
}

void BuildMessage() {
    // The label survives scene changes; a reload finds the one already there.
    if (GameObject::Find(kMessageCanvasName) != nullptr) return;
    GameObject* canvas = MakeCanvas(kMessageCanvasName, 30);
    canvas->SetActive(false);  // the label is set before the message wakes
    RectTransform* label = MakeRect(kMessageTextName, canvas->transform(), kCentre,
                                    {0.0f, 0.0f}, {1400.0f, 90.0f});
    auto* text = AddText(*label, "", 52, engine::TextAnchor::MiddleCenter, kGold);
    // The label has its own active state, so it stays hidden when the canvas is switched on below
    // and wakes the Message component.
    label->gameObject().SetActive(false);
    auto* message = canvas->AddComponent<Message>();
    message->messageTxt = text;
    canvas->SetActive(true);
}

}  // namespace

// Builds the gameplay controls first, then the separate screens, and wakes UiManager last. The
// movement, hand, interactor and controls canvas in the setup may each be null; the parts that
// depend on them are then left unwired or replaced.
HudParts BuildHud(const HudSetup& setup) {
    HudParts parts;
    GameObject* hudObject = GameObject::Create(kHudName);
    // Kept inactive while UiManager's fields are filled, so that it doesn't wake with half of them
    // unset.
    hudObject->SetActive(false);
    auto* ui = hudObject->AddComponent<UiManager>();
    parts.ui = ui;
    ui->LevelManager = setup.levelManager;
    ui->hasTutorial = setup.hasTutorial;
    ui->IsLevelTargetMeet = SharedVariable<BaseArchitecture::Variables::Bool>("IsLevelTargetMeet");
    ui->IsEnergyPowerUp = SharedVariable<BaseArchitecture::Variables::Bool>("IsEnergyPowerUp");
    ui->CurrentCurrency = SharedVariable<BaseArchitecture::Variables::Int>("CurrentCurrency");

    GameObject* gameplay = setup.controlsCanvas;
    // Used when the player rig brings no controls canvas; the joystick and look area steps then
    // find nothing on it and return.
    if (gameplay == nullptr) gameplay = MakeCanvas("GameplayCanvas", 0);
    engine::Transform& root = gameplay->transform();
    engine::Transform* player = setup.movement != nullptr ? &setup.movement->transform() : nullptr;

    DecorateJoystick(*gameplay);
    DecorateLookArea(*gameplay);
    DecorateControl(player::kSprintButtonName, art::Icon::Sprint);
    DecorateControl(player::kCrouchButtonName, art::Icon::Crouch);
    // On the shared canvas, build order is drawing order. The crosshair goes in first, beneath
    // everything built here, and the bag last, so that its panel opens over the action buttons and
    // the map.
    BuildCrosshair(root, *ui);
    BuildCounters(root, *ui);
    BuildMiniMap(root, *ui, player);
    BuildActions(root, setup, *ui, parts);
    BuildBag(root, setup, *ui, parts);
    ui->gameplayCanvas = gameplay;
    gameplay->SetActive(false);

    // Needed before the result and pause screens, which both receive it.
    LoadingCanvas* loading = screens::BuildLoadingScreen();
    parts.powerUps = BuildPowerUps(*ui, setup);
    parts.powerUpsCanvas = ui->powerUpsCanvas.Get();
    BuildResults(*ui, loading);
    BuildPause(parts, loading);
    BuildMessage();

    // Last step: by now the canvases, texts and buttons that UiManager uses have been assigned.
    hudObject->SetActive(true);
    return parts;
}

}  // namespace game::hud
