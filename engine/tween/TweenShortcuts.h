// Shortcuts that tween a Transform, and templates that tween any widget or renderer exposing the
// usual accessors (color()/SetColor or a `color` field, fillAmount()/SetFillAmount,
// anchoredPosition()/SetAnchoredPosition, SetText). Every shortcut sets its target, so the tween
// dies with the object it animates.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "engine/math/Color.h"
#include "engine/objects/Transform.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/DOTween.h"
#include "engine/tween/ShakePlugin.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

namespace engine::tween {

// --- Transform -----------------------------------------------------------------------------------
TweenHandle DOMove(Transform& t, Vector3 endValue, float duration);
TweenHandle DOMoveX(Transform& t, float endValue, float duration);
TweenHandle DOMoveY(Transform& t, float endValue, float duration);
TweenHandle DOMoveZ(Transform& t, float endValue, float duration);
TweenHandle DOLocalMove(Transform& t, Vector3 endValue, float duration);
TweenHandle DOLocalMoveX(Transform& t, float endValue, float duration);
TweenHandle DOLocalMoveY(Transform& t, float endValue, float duration);
TweenHandle DOLocalMoveZ(Transform& t, float endValue, float duration);
/// Turns the world rotation to the Euler angles `endEuler` (degrees).
TweenHandle DORotate(Transform& t, Vector3 endEuler, float duration,
                     RotateMode mode = RotateMode::Fast);
TweenHandle DOLocalRotate(Transform& t, Vector3 endEuler, float duration,
                          RotateMode mode = RotateMode::Fast);
/// Local scale.
TweenHandle DOScale(Transform& t, Vector3 endValue, float duration);
TweenHandle DOScale(Transform& t, float endValue, float duration);
/// Shakes the local position around where it is when the shake starts and ends back there.
/// Shakes default to a Linear ease (the fade-out is in the waypoints).
TweenHandle DOShakePosition(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
TweenHandle DOShakePosition(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                            float randomness = 90.0f, bool snapping = false, bool fadeOut = true);
/// Shakes the local scale the same way.
TweenHandle DOShakeScale(Transform& t, float duration, Vector3 strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
TweenHandle DOShakeScale(Transform& t, float duration, float strength = 1.0f, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
/// Moves the world position from where it is through `waypoints`; `resolution` samples per
/// segment measure the curve so the motion keeps a constant speed.
TweenHandle DOPath(Transform& t, std::vector<Vector3> waypoints, float duration,
                   PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                   int resolution = 10);

// --- Anything with the usual accessors (UI widgets, renderers, rigid bodies) --------------------

/// A rigid body (or anything with position() and MovePosition()) moved through MovePosition.
template <class Body>
requires requires(Body& b, Vector3 v) {
    { b.position() } -> std::convertible_to<Vector3>;
    b.MovePosition(v);
}
TweenHandle DOMove(Body& body, Vector3 endValue, float duration) {
    Body* b = &body;
    return DOTween::To([b] { return Vector3(b->position()); },
                       [b](Vector3 v) { b->MovePosition(v); }, endValue, duration)
        .SetTarget(body);
}

template <class T>
requires requires(T& x, Color c) {
    { x.color() } -> std::convertible_to<Color>;
    x.SetColor(c);
}
TweenHandle DOColor(T& target, Color endValue, float duration) {
    T* p = &target;
    return DOTween::To([p] { return Color(p->color()); }, [p](Color c) { p->SetColor(c); },
                       endValue, duration)
        .SetTarget(target);
}

/// Tweens only the alpha of color().
template <class T>
requires requires(T& x, Color c) {
    { x.color() } -> std::convertible_to<Color>;
    x.SetColor(c);
}
TweenHandle DOFade(T& target, float endAlpha, float duration) {
    T* p = &target;
    return DOTween::To([p] { return Color(p->color()).a; },
                       [p](float a) { p->SetColor(Color(p->color()).WithAlpha(a)); }, endAlpha,
                       duration)
        .SetTarget(target);
}

/// The same for widgets whose colour is a public `color` field (UI graphics).
template <class T>
requires requires(T& x) {
    { x.color } -> std::convertible_to<Color>;
}
TweenHandle DOColor(T& target, Color endValue, float duration) {
    T* p = &target;
    return DOTween::To([p] { return Color(p->color); }, [p](Color c) { p->color = c; }, endValue,
                       duration)
        .SetTarget(target);
}

template <class T>
requires requires(T& x) {
    { x.color } -> std::convertible_to<Color>;
}
TweenHandle DOFade(T& target, float endAlpha, float duration) {
    T* p = &target;
    return DOTween::To([p] { return Color(p->color).a; }, [p](float a) { p->color.a = a; },
                       endAlpha, duration)
        .SetTarget(target);
}

template <class T>
requires requires(T& x, float f) {
    { x.fillAmount() } -> std::convertible_to<float>;
    x.SetFillAmount(f);
}
TweenHandle DOFillAmount(T& target, float endValue, float duration) {
    T* p = &target;
    return DOTween::To([p] { return static_cast<float>(p->fillAmount()); },
                       [p](float v) { p->SetFillAmount(v); }, endValue, duration)
        .SetTarget(target);
}

template <class T>
concept AnchoredRect = requires(T& x, Vector2 v) {
    { x.anchoredPosition() } -> std::convertible_to<Vector2>;
    x.SetAnchoredPosition(v);
};

template <AnchoredRect T>
TweenHandle DOAnchorPos(T& rect, Vector2 endValue, float duration) {
    T* p = &rect;
    return DOTween::To([p] { return Vector2(p->anchoredPosition()); },
                       [p](Vector2 v) { p->SetAnchoredPosition(v); }, endValue, duration)
        .SetTarget(rect);
}

template <AnchoredRect T>
TweenHandle DOAnchorPosX(T& rect, float endValue, float duration) {
    T* p = &rect;
    return DOTween::To([p] { return Vector2(p->anchoredPosition()).x; },
                       [p](float x) {
                           Vector2 v = p->anchoredPosition();
                           p->SetAnchoredPosition(Vector2(x, v.y));
                       },
                       endValue, duration)
        .SetTarget(rect);
}

template <AnchoredRect T>
TweenHandle DOAnchorPosY(T& rect, float endValue, float duration) {
    T* p = &rect;
    return DOTween::To([p] { return Vector2(p->anchoredPosition()).y; },
                       [p](float y) {
                           Vector2 v = p->anchoredPosition();
                           p->SetAnchoredPosition(Vector2(v.x, y));
                       },
                       endValue, duration)
        .SetTarget(rect);
}

/// Types `endValue` into a label (which starts from empty). With `richText`, markup tags are
/// copied whole and cost no typing time. Defaults to a Linear ease so letters come evenly.
TweenHandle DOTextWith(const Object& target, std::function<void(const std::string&)> setter,
                       std::string endValue, float duration, bool richText);

template <class T>
requires requires(T& x, const std::string& s) {
    x.SetText(s);
}
TweenHandle DOText(T& label, std::string endValue, float duration, bool richText = true) {
    T* p = &label;
    return DOTextWith(
        label, [p](const std::string& s) { p->SetText(s); }, std::move(endValue), duration,
        richText);
}

}  // namespace engine::tween
