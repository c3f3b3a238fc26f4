// Transform shortcuts: each reads and writes the transform through a pointer that is only used
// while the tween system has checked the transform is still alive.
#include "engine/tween/TweenShortcuts.h"

#include <memory>
#include <utility>

#include "engine/tween/PathPlugin.h"
#include "engine/tween/RotationPlugin.h"
#include "engine/tween/TextPlugin.h"

namespace engine::tween {
namespace {

// Tweens one component of the position, in local or world space, and leaves the other two to
// whoever writes them. Axis indexes the vector as 0, 1 or 2 for x, y and z, so DOMoveY
// instantiates AxisMove<1> with local false.
template <int Axis>
TweenHandle AxisMove(Transform& t, float endValue, float duration, bool local) {
    // The closures outlive this call, so they keep the transform's address by value. SetTarget at
    // the end of the chain is what ties that address to a lifetime: it gives the tween system an
    // object to check before it runs the plugin. A shortcut without it could write through a
    // dangling pointer.
    Transform* p = &t;
    if (local) {
        return DOTween::To([p] { return p->localPosition()[Axis]; },
                           [p](float v) {
                               // Reads the whole vector again at each write instead of keeping the
                               // one from the start. An x tween and a y tween can then run on the
                               // same transform together, as neither puts back an old value of the
                               // other's axis.
                               Vector3 pos = p->localPosition();
                               pos[Axis] = v;
                               p->SetLocalPosition(pos);
                           },
                           endValue, duration)
            .SetTarget(t);
    }
    return DOTween::To([p] { return p->position()[Axis]; },
                       [p](float v) {
                           // The same read, change one component and write back, in world space.
                           Vector3 pos = p->position();
                           pos[Axis] = v;
                           p->SetPosition(pos);
                       },
                       endValue, duration)
        .SetTarget(t);
}

}  // namespace

// Writes all three world components at each step, so it overrides a single-axis move running on
// the same transform. Use the axis versions when two moves have to be combined.
TweenHandle DOMove(Transform& t, Vector3 endValue, float duration) {
    Transform* p = &t;
    return DOTween::To([p] { return p->position(); }, [p](Vector3 v) { p->SetPosition(v); },
                       endValue, duration)
        .SetTarget(t);
}
TweenHandle DOMoveX(Transform& t, float v, float d) {
    return AxisMove<0>(t, v, d, false);
}
TweenHandle DOMoveY(Transform& t, float v, float d) {
    return AxisMove<1>(t, v, d, false);
}
TweenHandle DOMoveZ(Transform& t, float v, float d) {
    return AxisMove<2>(t, v, d, false);
}

TweenHandle DOLocalMove(Transform& t, Vector3 endValue, float duration) {
    Transform* p = &t;
    return DOTween::To([p] { return p->localPosition(); },
                       [p](Vector3 v) { p->SetLocalPosition(v); }, endValue, duration)
        .SetTarget(t);
}
TweenHandle DOLocalMoveX(Transform& t, float v, float d) {
    return AxisMove<0>(t, v, d, true);
}
TweenHandle DOLocalMoveY(Transform& t, float v, float d) {
    return AxisMove<1>(t, v, d, true);
}
TweenHandle DOLocalMoveZ(Transform& t, float v, float d) {
    return AxisMove<2>(t, v, d, true);
}

// The end is given as Euler angles while the transform is read and written as a quaternion, so
// this goes through RotationPlugin, which receives both accessors and the mode, instead of a plain
// To.
TweenHandle DORotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    Transform* p = &t;
    return DOTween::Custom(std::make_unique<RotationPlugin>(
                               [p] { return p->rotation(); },
                               [p](const Quaternion& q) { p->SetRotation(q); }, endEuler, mode),
                           duration)
        .SetTarget(t);
}

TweenHandle DOLocalRotate(Transform& t, Vector3 endEuler, float duration, RotateMode mode) {
    Transform* p = &t;
    return DOTween::Custom(
               std::make_unique<RotationPlugin>(
                   [p] { return p->localRotation(); },
                   [p](const Quaternion& q) { p->SetLocalRotation(q); }, endEuler, mode),
               duration)
        .SetTarget(t);
}

TweenHandle DOScale(Transform& t, Vector3 endValue, float duration) {
    Transform* p = &t;
    return DOTween::To([p] { return p->localScale(); }, [p](Vector3 v) { p->SetLocalScale(v); },
                       endValue, duration)
        .SetTarget(t);
}
// Uniform scale: an end value of 2 becomes (2, 2, 2), whatever the proportions at the start.
TweenHandle DOScale(Transform& t, float endValue, float duration) {
    return DOScale(t, Vector3(endValue, endValue, endValue), duration);
}

// The duration is passed twice, once in the settings for the plugin and once as the tween's own
// length, and the two must agree. The closing SetEase replaces the ease a new tweener gets by
// default.
TweenHandle DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    Transform* p = &t;
    // Filled by position, so the order must match the fields of ShakeSettings; the two trailing
    // flags are both bool, and swapping them would still compile.
    ShakeSettings s{duration, strength, vibrato, randomness, snapping, fadeOut};
    return DOTween::Custom(
               std::make_unique<ShakePlugin>([p] { return p->localPosition(); },
                                             [p](Vector3 v) { p->SetLocalPosition(v); }, s),
               duration)
        .SetTarget(t)
        .SetEase(Ease::Linear);
}
TweenHandle DOShakePosition(Transform& t, float duration, float strength, int vibrato,
                            float randomness, bool snapping, bool fadeOut) {
    return DOShakePosition(t, duration, Vector3(strength, strength, strength), vibrato, randomness,
                           snapping, fadeOut);
}

TweenHandle DOShakeScale(Transform& t, float duration, Vector3 strength, int vibrato,
                         float randomness, bool fadeOut) {
    Transform* p = &t;
    // The fixed false is the snapping flag, which scale shakes do not offer to callers.
    ShakeSettings s{duration, strength, vibrato, randomness, false, fadeOut};
    return DOTween::Custom(
               std::make_unique<ShakePlugin>([p] { return p->localScale(); },
                                             [p](Vector3 v) { p->SetLocalScale(v); }, s),
               duration)
        .SetTarget(t)
        .SetEase(Ease::Linear);
}
TweenHandle DOShakeScale(Transform& t, float duration, float strength, int vibrato,
                         float randomness, bool fadeOut) {
    return DOShakeScale(t, duration, Vector3(strength, strength, strength), vibrato, randomness,
                        fadeOut);
}

// The waypoints are taken by value and moved into the plugin, so the caller's list may change or
// go away while the tween runs.
TweenHandle DOPath(Transform& t, std::vector<Vector3> waypoints, float duration, PathType type,
                   PathMode /*mode*/, int resolution) {
    Transform* p = &t;
    return DOTween::Custom(std::make_unique<PathPlugin>([p] { return p->position(); },
                                                        [p](Vector3 v) { p->SetPosition(v); },
                                                        std::move(waypoints), type, resolution),
                           duration)
        .SetTarget(t);
}

// The setter usually holds a raw pointer to the label, as in DOText, so target must be the object
// it writes to. Linear ease matters because TextPlugin turns progress straight into a character
// count: 20 characters over 2 seconds show 10 after 1 second.
TweenHandle DOTextWith(const Object& target, std::function<void(const std::string&)> setter,
                       std::string endValue, float duration, bool richText) {
    return DOTween::Custom(
               std::make_unique<TextPlugin>(std::move(setter), std::move(endValue), richText),
               duration)
        .SetTarget(target)
        .SetEase(Ease::Linear);
}

}  // namespace engine::tween
