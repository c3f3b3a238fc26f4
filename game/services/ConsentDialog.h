// The local consent provider's dialog: a panel with a question and two buttons (accept,
// decline) on an overlay canvas. The Splash scene creates it; it stays hidden until asked and,
// on its own canvas, lives as long as the services that ask it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/objects/Component.h"
#include "engine/objects/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class Transform;
}

namespace game {

class ConsentDialog : public engine::Component {
public:
    static constexpr std::string_view ConsentQuestion =
        "Magpie and its partners use your data to personalise ads. Do you agree?";
    static constexpr std::string_view PrivacyOptionsQuestion =
        "Change your choice: may Magpie and its partners personalise ads for you?";

    engine::Handle<engine::Text> message;
    engine::Handle<engine::Button> acceptButton;
    engine::Handle<engine::Button> declineButton;

    /// Builds the hidden panel under `canvas` (a Canvas's transform; the dialog then ends with
    /// it), or on a canvas of its own drawn above the others and surviving scene loads when
    /// none is given, and makes it the dialog Active() returns.
    static ConsentDialog* Create(engine::Transform* canvas = nullptr);
    /// The most recently created dialog that still exists, or nullptr.
    static ConsentDialog* Active();

    /// Shows the panel with `question`; the first button pressed hides it and answers
    /// (true for accept). A second question replaces an unanswered one, which gets no answer.
    void Ask(std::string_view question, std::function<void(bool accepted)> onAnswer);
    bool isShowing() const;

    ConsentDialog() = default;
    ConsentDialog(const ConsentDialog&) = default;
    std::string TypeName() const override { return "ConsentDialog"; }

private:
    void Answer(bool accepted);
    std::function<void(bool)> pending_;
};

}  // namespace game
