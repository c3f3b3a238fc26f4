// The label rests hidden at its starting place between messages. A new message stops the one
// still moving and starts from wherever the label is.
#include "game/hud/Message.h"

#include "engine/objects/GameObject.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"
#include "engine/tween/TweenShortcuts.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"

namespace game {

namespace {

using Handler = engine::StaticEvent<std::string, engine::Vector2>::Handler;

}  // namespace

// Slides a line of text to a requested place and hides it on arrival. Awake finds the label's
// rectangle and resting position, enabling and disabling connect ShowMessage to the event, and
// each call starts a move whose completion hides the label and sends it home. Copying takes only
// the label and the move settings: the rectangle and resting position are left for Awake to find,
// and a running move stays with its owner.
Message::Message(const Message& other)
    : engine::Component(other),
      messageTxt(other.messageTxt),
      moveDuration(other.moveDuration),
      moveEase(other.moveEase) {}

void Message::Awake() {
    if (engine::Text* label = messageTxt.Get()) {
        // If the label has no RectTransform, rt stays null and ShowMessage ignores every message.
        rt = dynamic_cast<engine::RectTransform*>(&label->transform());
    }
    if (engine::RectTransform* rect = rt.Get()) initialAnchoredPos = rect->anchoredPosition();
    // Only a whole tree survives a scene change: keep the label's root.
    engine::SceneManager::DontDestroyOnLoad(&transform().root().gameObject());
}

void Message::OnEnable() {
    GameEvents::ShowMessage.Subscribe(Handler::From<&Message::ShowMessage>(this));
}

void Message::OnDisable() {
    GameEvents::ShowMessage.Unsubscribe(Handler::From<&Message::ShowMessage>(this));
    move_.Kill(false);
    move_.Clear();
}

void Message::ShowMessage(std::string msg, engine::Vector2 targetAnchoredPos) {
    engine::Text* label = messageTxt.Get();
    engine::RectTransform* rect = rt.Get();
    if (label == nullptr || rect == nullptr) return;
    label->gameObject().SetActive(true);
    label->SetText(msg);
    // The old move must end first: its completion would hide the label in the middle of the new
    // message.
    move_.Kill(false);
    // The move may outlast this component, so the callback checks a handle instead of using this.
    const engine::Handle<Message> self(*this);
    move_ = engine::tween::DOAnchorPos(*rect, targetAnchoredPos, moveDuration)
                .SetEase(moveEase)
                .OnComplete([self] {
                    Message* message = self.Get();
                    if (message == nullptr) return;
                    if (engine::Text* text = message->messageTxt.Get()) {
                        text->gameObject().SetActive(false);
                    }
                    if (engine::RectTransform* r = message->rt.Get()) {
                        r->SetAnchoredPosition(message->initialAnchoredPos);
                    }
                });
}

}  // namespace game
