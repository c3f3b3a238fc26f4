// Group effects are found by walking up the parents, so they need no registration.
#include "engine/ui/CanvasGroup.h"

#include "engine/objects/GameObject.h"

namespace engine {
namespace {

// Calls fn for each enabled group from `t` upwards until one ignores its parents;
// fn returns false to stop early.
template <class F>
void ForEachGroup(const Transform& t, F&& fn) {
    for (const Transform* at = &t; at != nullptr; at = at->parent()) {
        const auto* group = at->gameObject().GetComponent<CanvasGroup>();
        if (!group || !group->isActiveAndEnabled()) continue;
        if (!fn(*group)) return;
        if (group->ignoreParentGroups) return;
    }
}

}  // namespace

float CanvasGroup::GroupAlpha(const Transform& t) {
    float a = 1.0f;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        a *= g.alpha;
        return true;
    });
    return a;
}

bool CanvasGroup::GroupsAllowInteraction(const Transform& t) {
    bool allowed = true;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        allowed = g.interactable;
        return allowed;
    });
    return allowed;
}

bool CanvasGroup::GroupsAllowRaycasts(const Transform& t) {
    bool allowed = true;
    ForEachGroup(t, [&](const CanvasGroup& g) {
        allowed = g.blocksRaycasts;
        return allowed;
    });
    return allowed;
}

}  // namespace engine
