// The floating one-line message (a power-up refused, no advert available): raised through the
// event hub, it glides from where it rests to the asked place and disappears there.
#pragma once

#include <string>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/math/Vector2.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TweenHandle.h"

namespace engine {
class RectTransform;
class Text;
}  // namespace engine

namespace game {

/// Put it on an object that is never hidden (it listens while enabled); `messageTxt` is the label
/// it shows, on that object or below it.
class Message : public engine::Component {
public:
    Message() = default;
    Message(const Message& other);

    engine::Vector2 initialAnchoredPos;
    engine::Handle<engine::RectTransform> rt;
    engine::Handle<engine::Text> messageTxt;
    float moveDuration = 0.5f;
    engine::tween::Ease moveEase = engine::tween::Ease::OutQuad;

    void ShowMessage(std::string msg, engine::Vector2 targetAnchoredPos);

    std::string TypeName() const override { return "Message"; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::tween::TweenHandle move_;
};

}  // namespace game
