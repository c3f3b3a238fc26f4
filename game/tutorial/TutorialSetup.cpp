// Layout in the canvas's 1920×1080 reference units, anchored to the corners of the things it
// explains. Everything starts hidden; the tutorial shows each part when its step comes.
#include "game/tutorial/TutorialSetup.h"

#include <string>

#include "engine/objects/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/controls/Joystick.h"
#include "game/art/Palette.h"
#include "game/hud/EnergyButtonHandler.h"
#include "game/art/Icons.h"
#include "game/interaction/Interactor.h"
#include "game/persistence/PreferenceHandler.h"
#include "game/player/LookArea.h"
#include "game/player/MovementController.h"
#include "game/tutorial/GamePlayTutorial.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/TutorialPointer.h"

namespace game::tutorial {

// Builds the tutorial's own canvas and the manager that runs it, then joins them to the HUD
// controls passed in. Small helpers make the rectangles, images, texts, hands and explanation
// panels, all on one canvas. The manager's object stays inactive while its handles are filled and
// is enabled as the last step, so new wiring belongs before that point. These texts are copied to
// the manager in order and picked by index, so their order matters.
const char* const kTutorialMessages[9] = {
    "Walk to the door with the joystick",
    "Tap the hand button: your hand opens the door",
    "Follow the footprints to the oven and grab the vase on it with the hand",
    "Follow the footprints to the cabinet",
    "Look at the cabinet and open it with the hand",
    "Now look at the clock inside and grab it",
    "Follow the footprints to the deposit machine",
    "Tap DEPOSIT to cash in your loot",
    "Well done! Deposit loot worth the target to win a level",
};

namespace {

using engine::Color;
using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

using art::palette::kGold;
const Color kPanel{0.03f, 0.04f, 0.07f, 0.85f};
constexpr int kCanvasOrder = 5;  // over the HUD, under the power-ups and result screens

// Both anchors get the same point, so the size delta is the real size and the position is the
// offset of the pivot from that point. Callers that want a stretched rectangle change the anchors
// afterwards.
RectTransform* MakeRect(const std::string& name, engine::Transform& parent, Vector2 anchor,
                        Vector2 pivot, Vector2 position, Vector2 size) {
    GameObject* go = GameObject::CreateWith<RectTransform>(name, &parent);
    auto* rt = static_cast<RectTransform*>(&go->transform());
    rt->SetAnchors(anchor, anchor);
    rt->SetPivot(pivot);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    return rt;
}

// With takesPointer false, presses pass through the image to whatever control lies beneath it.
engine::Image* AddImage(RectTransform& rt, const Color& color, bool takesPointer) {
    auto* image = rt.gameObject().AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = takesPointer;
    return image;
}

engine::Text* AddText(RectTransform& rt, const std::string& text, int size, const Color& color) {
    auto* label = rt.gameObject().AddComponent<engine::Text>(text);
    label->fontSize = size;
    label->alignment = engine::TextAnchor::MiddleCenter;
    label->color = color;
    label->raycastTarget = false;
    return label;
}

// The ring and icon ignore the pointer, so a press on the hand reaches the control under it. A
// null target is accepted: the pointer component then never moves the hand. The hand starts
// inactive and also needs its parent panel active to be seen.
GameObject* MakeHand(const char* name, engine::Transform& panel, engine::RectTransform* target,
                     TutorialPointer::Gesture gesture) {
    RectTransform* rt = MakeRect(name, panel, Vector2::zero, {0.5f, 0.5f}, Vector2::zero,
                                 {150.0f, 150.0f});
    engine::Image* ring = AddImage(*rt, {1.0f, 0.85f, 0.2f, 0.9f}, false);
    ring->sprite = art::GetIcon(art::Icon::Ring);
    RectTransform* icon = MakeRect("Icon", *rt, {0.5f, 0.5f}, {0.5f, 0.5f}, Vector2::zero,
                                   {96.0f, 96.0f});
    AddImage(*icon, {1.0f, 0.9f, 0.4f, 0.95f}, false)->sprite = art::GetIcon(art::Icon::Hand);
    auto* pointer = rt->gameObject().AddComponent<TutorialPointer>();
    pointer->target = target;
    pointer->gesture = gesture;
    // The drag swings 220 units to each side of the centre, 440 in all, instead of the default
    // 120.
    if (gesture == TutorialPointer::Gesture::Drag) pointer->travel = 220.0f;
    rt->gameObject().SetActive(false);
    return &rt->gameObject();
}

// Gives null both for a missing component and for one whose transform is not a RectTransform, so
// callers can pass optional controls unchecked.
RectTransform* RectOf(const engine::Component* component) {
    return component != nullptr ? dynamic_cast<RectTransform*>(&component->transform()) : nullptr;
}

/// One explanation: a panel with its text and a next button.
engine::Button* MakeExplanation(const char* name, const char* buttonName, engine::Transform& root,
                                Vector2 anchor, Vector2 position, const std::string& text,
                                GameObject*& panelOut) {
    // The anchor doubles as the pivot, so a panel given a corner of the canvas hangs from its own
    // matching corner and the position is the gap between the two.
    RectTransform* panel = MakeRect(name, root, anchor, anchor, position, {680.0f, 280.0f});
    AddImage(*panel, kPanel, false);
    RectTransform* label = MakeRect("Text", *panel, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -20.0f},
                                    {640.0f, 150.0f});
    AddText(*label, text, 38, Color::white);
    RectTransform* button = MakeRect(buttonName, *panel, {0.5f, 0.0f}, {0.5f, 0.0f},
                                     {0.0f, 20.0f}, {260.0f, 80.0f});
    AddImage(*button, {0.2f, 0.65f, 0.3f, 1.0f}, true);
    auto* next = button->gameObject().AddComponent<engine::Button>();
    RectTransform* caption = MakeRect("Label", *button, {0.5f, 0.5f}, {0.5f, 0.5f}, Vector2::zero,
                                      {260.0f, 80.0f});
    AddText(*caption, "NEXT", 44, Color::white);
    // Hidden separately from the panel, so activating the panel alone does not bring up its NEXT
    // button.
    button->gameObject().SetActive(false);
    panel->gameObject().SetActive(false);
    panelOut = &panel->gameObject();
    return next;
}

}  // namespace

TutorialManager* BuildTutorial(const TutorialSetup& setup) {
    GameObject* canvas = GameObject::CreateWith<RectTransform>(kTutorialCanvasName);
    // 0.5 weighs the screen's width and height equally when scaling the reference units.
    canvas->AddComponent<engine::CanvasScaler>()->matchWidthOrHeight = 0.5f;
    canvas->AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
    engine::Transform& root = canvas->transform();

    GameObject* managerObject = GameObject::Create("TutorialManager");
    // Deactivated before the component is added, so the manager is not enabled with empty fields.
    managerObject->SetActive(false);
    auto* manager = managerObject->AddComponent<TutorialManager>();
    for (const char* message : kTutorialMessages) manager->TutorialMessages.emplace_back(message);
    manager->Controller = setup.movement;
    manager->Joystick = setup.joystick;
    manager->DragArea = setup.lookArea;
    manager->Interactor = setup.interactor;
    manager->Lefthand = setup.handButton;
    manager->DepositButton = setup.depositButton;
    manager->HealthBar = setup.healthBar;

    // The notification, off to the left until the first text slides it in.
    RectTransform* note = MakeRect(kNotificationName, root, {0.5f, 1.0f}, {0.5f, 1.0f},
                                   {-TutorialManager::kOffscreenX, -200.0f}, {1000.0f, 110.0f});
    AddImage(*note, kPanel, false);
    RectTransform* noteText = MakeRect(kNotificationTextName, *note, {0.5f, 0.5f}, {0.5f, 0.5f},
                                       Vector2::zero, {960.0f, 100.0f});
    manager->NotificationText = AddText(*noteText, "", 44, kGold);
    manager->NotificationImage = note;
    note->gameObject().SetActive(false);

    // The hands, each kept over its control.
    RectTransform* hands = MakeRect(kHandPanelName, root, Vector2::zero, Vector2::zero,
                                    Vector2::zero, Vector2::zero);
    // Stretched over the whole canvas, with the zero size delta adding nothing. The hands need
    // this: TutorialPointer divides by the panel's width and gives up when it is zero.
    hands->SetAnchors(Vector2::zero, Vector2::one);
    hands->SetPivot({0.5f, 0.5f});
    RectTransform* stickBase =
        setup.joystick != nullptr ? setup.joystick->background.Get() : nullptr;
    // Without a background to point at, the joystick's own rectangle is used; with no joystick at
    // all the target stays null.
    if (stickBase == nullptr) stickBase = RectOf(setup.joystick);
    manager->JoystickHand =
        MakeHand(kJoystickHandName, *hands, stickBase, TutorialPointer::Gesture::Push);
    manager->RightButtonHand = MakeHand(kRightButtonHandName, *hands, RectOf(setup.handButton),
                                        TutorialPointer::Gesture::Tap);
    manager->DepositButtonHand =
        MakeHand(kDepositButtonHandName, *hands,
                 setup.depositButton != nullptr
                     ? dynamic_cast<RectTransform*>(&setup.depositButton->transform())
                     : nullptr,
                 TutorialPointer::Gesture::Tap);
    manager->DragHand =
        MakeHand(kDragHandName, *hands, RectOf(setup.lookArea), TutorialPointer::Gesture::Drag);
    manager->TutorialHandPanel = &hands->gameObject();
    hands->gameObject().SetActive(false);

    // The UI tutorial: the counter first, then the bag.
    RectTransform* ui = MakeRect(kUiTutorialName, root, Vector2::zero, Vector2::zero,
                                 Vector2::zero, Vector2::zero);
    // Filling the canvas makes the corner anchors of the two explanations mean the corners of the
    // screen.
    ui->SetAnchors(Vector2::zero, Vector2::one);
    ui->SetPivot({0.5f, 0.5f});
    // Inactive before GamePlayTutorial is added, so that component is not enabled until its
    // buttons and panels are set.
    ui->gameObject().SetActive(false);
    auto* explain = ui->gameObject().AddComponent<GamePlayTutorial>();
    GameObject* currency = nullptr;
    GameObject* bagpack = nullptr;
    // Hung from the top left, this panel covers x from 40 to 720 and reaches from 190 to 470 units
    // below the top.
    explain->currencyNext = MakeExplanation(
        kCurrencyPanelName, kCurrencyNextName, *ui, {0.0f, 1.0f}, {40.0f, -190.0f},
        "Your cash: the loot you carry, and the target to deposit", currency);
    // The negative x moves it inward from the right edge. On a 1920-wide canvas it starts at 1920
    // - 40 - 680 = 1200, leaving 480 units between the two panels.
    explain->bagPackNext = MakeExplanation(
        kBagPackPanelName, kBagPackNextName, *ui, {1.0f, 1.0f}, {-40.0f, -230.0f},
        "Your bag: grabbed loot goes in here. Tap it to see what you carry", bagpack);
    // The panels hang from the corner of the thing they explain.
    if (RectTransform* r = dynamic_cast<RectTransform*>(&currency->transform())) {
        r->SetPivot({0.0f, 1.0f});
    }
    if (RectTransform* r = dynamic_cast<RectTransform*>(&bagpack->transform())) {
        r->SetPivot({1.0f, 1.0f});
    }
    explain->currency = currency;
    explain->bagpack = bagpack;
    manager->UiTutorial = &ui->gameObject();

    // While the tutorial runs the HUD's action group stays hidden, and the tutorial shows the
    // hand button alone when a step needs it: the button leaves the group for the canvas.
    if (!PreferenceHandler::IsTutorialComplete() && setup.handButton != nullptr) {
        engine::Transform& hand = setup.handButton->transform();
        engine::Transform* group = hand.parent();
        // Moves the button up one level, beside its former group, so hiding the group no longer
        // hides it. Passing false keeps its local layout values rather than its place on screen.
        // The right-hand pointer still follows it, since its target is the same transform. If the
        // tutorial is already complete, the button stays in the group.
        if (group != nullptr && group->parent() != nullptr) hand.SetParent(group->parent(), false);
    }

    // Enabling comes last because it lets the manager start listening for the step events, with
    // every field above already in place.
    managerObject->SetActive(true);
    return manager;
}

}  // namespace game::tutorial
