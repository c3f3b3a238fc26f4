// Fades, locks or hides from the pointer a whole branch of the UI at once.
#pragma once

#include "engine/objects/Component.h"

namespace engine {

class Transform;

class CanvasGroup : public Component {
public:
    /// Multiplies the alpha of every graphic below.
    float alpha = 1.0f;
    /// False makes every selectable below non-interactable.
    bool interactable = true;
    /// False lets the pointer pass through everything below.
    bool blocksRaycasts = true;
    /// Stops the effect of groups further up.
    bool ignoreParentGroups = false;

    /// The combined effect of the enabled groups on `t` and its parents.
    static float GroupAlpha(const Transform& t);
    static bool GroupsAllowInteraction(const Transform& t);
    static bool GroupsAllowRaycasts(const Transform& t);

    std::string TypeName() const override { return "CanvasGroup"; }
};

}  // namespace engine
