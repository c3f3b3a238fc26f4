// A clickable widget: a press and release on the button while it is interactable
// raises onClick.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button&) = default;

    UIEvent<> onClick;

    void OnPointerClick(PointerEventData& eventData) override;

    std::string TypeName() const override { return "Button"; }
};

}  // namespace engine
