// Building and answering the consent dialog.
#include "game/services/ConsentDialog.h"

#include <utility>

#include "engine/objects/GameObject.h"
#include "engine/objects/LayerMask.h"
#include "engine/objects/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {
namespace {

// Builds the dialog's object tree in code and carries one question at a time to a stored callback.
// Create lays out a backdrop, a text and two buttons, wires both buttons to Answer and records the
// finished dialog in this slot, which Active reads. Ask stores the callback and shows the panel;
// Answer takes the callback out, hides the panel and then calls it. The slot holds a handle, so it
// does not keep a destroyed dialog alive.
engine::Handle<ConsentDialog>& ActiveSlot() {
    static engine::Handle<ConsentDialog> active;
    return active;
}

// Two layouts are used here: equal anchors give a box of exactly `size`, while anchors from 0 to 1
// with a zero size stretch the box over its parent.
engine::RectTransform* MakeRect(const char* name, engine::Transform* parent,
                                engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                engine::Vector2 position, engine::Vector2 size) {
    engine::GameObject* go = engine::GameObject::CreateWith<engine::RectTransform>(name, parent);
    go->SetLayer(engine::Layers::UI);
    // The cast holds because CreateWith gave the object a RectTransform as its transform.
    auto* rect = static_cast<engine::RectTransform*>(&go->transform());
    rect->SetAnchors(anchorMin, anchorMax);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

engine::Button* MakeButton(const char* name, const char* label, engine::Transform* parent,
                           engine::Vector2 position, engine::Color color) {
    engine::RectTransform* rect =
        MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, {360.0f, 120.0f});
    rect->gameObject().AddComponent<engine::Image>()->color = color;
    auto* button = rect->gameObject().AddComponent<engine::Button>();
    // The label is a child stretched over the button, so it follows the button's size.
    engine::RectTransform* text =
        MakeRect("Label", rect, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    auto* labelText = text->gameObject().AddComponent<engine::Text>(label);
    labelText->fontSize = 48;
    labelText->alignment = engine::TextAnchor::MiddleCenter;
    labelText->color = engine::Color::white;
    return button;
}

}  // namespace

ConsentDialog* ConsentDialog::Create(engine::Transform* canvas) {
    if (canvas == nullptr) {
        engine::GameObject* root =
            engine::GameObject::CreateWith<engine::RectTransform>("ConsentCanvas");
        root->SetLayer(engine::Layers::UI);
        root->AddComponent<engine::CanvasScaler>();
        // Above every screen, so nothing takes the pointer while the question is open.
        root->AddComponent<engine::Canvas>()->sortingOrder = 1000;
        // The settings panel may ask again from any later scene.
        engine::SceneManager::DontDestroyOnLoad(root);
        canvas = &root->transform();
    }
    engine::RectTransform* panel =
        MakeRect("ConsentDialog", canvas, {0.0f, 0.0f}, {1.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.0f});
    // A full-screen backdrop that catches stray touches.
    panel->gameObject().AddComponent<engine::Image>()->color =
        engine::Color(0.0f, 0.0f, 0.0f, 0.8f);

    engine::RectTransform* textRect =
        MakeRect("Message", panel, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 150.0f}, {1400.0f, 300.0f});
    auto* text = textRect->gameObject().AddComponent<engine::Text>();
    text->fontSize = 52;
    text->alignment = engine::TextAnchor::MiddleCenter;
    text->color = engine::Color::white;

    // The component sits on the panel itself, so gameObject() in Ask, Answer and isShowing means
    // the panel, and switching it off hides the text and buttons with it.
    auto* dialog = panel->gameObject().AddComponent<ConsentDialog>();
    dialog->message = text;
    // The buttons sit 440 apart (-220 to 220) and are 360 wide, which leaves a gap of 80 between
    // them.
    dialog->acceptButton = MakeButton("AcceptButton", "Accept", panel, {-220.0f, -150.0f},
                                      engine::Color(0.2f, 0.6f, 0.3f, 1.0f));
    dialog->declineButton = MakeButton("DeclineButton", "Decline", panel, {220.0f, -150.0f},
                                       engine::Color(0.45f, 0.45f, 0.45f, 1.0f));
    // The listeners capture a handle instead of the raw pointer, so a press after the dialog is
    // gone does nothing.
    const engine::Handle<ConsentDialog> self(dialog);
    dialog->acceptButton->onClick.AddListener([self] {
        if (ConsentDialog* d = self.Get()) d->Answer(true);
    });
    dialog->declineButton->onClick.AddListener([self] {
        if (ConsentDialog* d = self.Get()) d->Answer(false);
    });
    panel->gameObject().SetActive(false);
    // A later Create takes over the slot; the earlier dialog is not destroyed here.
    ActiveSlot() = self;
    return dialog;
}

ConsentDialog* ConsentDialog::Active() {
    return ActiveSlot().Get();
}

void ConsentDialog::Ask(std::string_view question, std::function<void(bool)> onAnswer) {
    if (engine::Text* text = message.Get()) text->SetText(question);
    pending_ = std::move(onAnswer);
    gameObject().SetActive(true);
}

bool ConsentDialog::isShowing() const {
    return gameObject().activeSelf();
}

void ConsentDialog::Answer(bool accepted) {
    // Answered once: a second press in the same frame finds nothing pending.
    if (!pending_) return;
    // The callback is moved out and the panel hidden before the call, because the callback may Ask
    // again. Hiding or clearing afterwards would wipe out that new question. The explicit nullptr
    // is needed since a moved-from std::function has no specified content.
    auto answer = std::move(pending_);
    pending_ = nullptr;
    gameObject().SetActive(false);
    answer(accepted);
}

}  // namespace game
