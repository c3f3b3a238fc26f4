// Base of every behaviour attached to a GameObject. The engine loop calls the
// lifecycle hooks in the order written down in EngineLoop.h.
#pragma once

#include "engine/objects/Object.h"
#include "engine/objects/Routine.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class CloneMap;
class Collider;
struct Collision;
class GameObject;
class Transform;

class Component : public Object {
public:
    ~Component() override;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;

    /// The component's own switch. A disabled component gets no Update and OnDisable
    /// is called; its routines keep running (only deactivation or destruction stops them).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    /// Enabled and on an object active in the hierarchy: OnEnable has run and OnDisable not yet.
    bool isActiveAndEnabled() const { return running_; }

    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    // --- Timed routines ---------------------------------------------------------------
    /// Runs the routine at once up to its first yield, then resumes it as its waits end.
    /// Starting on an inactive object logs an error and returns an empty handle.
    Coroutine StartCoroutine(Routine routine);
    void StopCoroutine(Coroutine routine);
    void StopAllCoroutines();

    // --- Named delayed calls ----------------------------------------------------------
    /// Calls `fn` after `delay` seconds of game time, unless cancelled or the component
    /// is destroyed first. Deactivation does not cancel it.
    void Invoke(std::string_view name, float delay, std::function<void()> fn);
    /// Calls `fn` after `delay`, then every `repeatRate` seconds (repeatRate must be > 0).
    void InvokeRepeating(std::string_view name, float delay, float repeatRate,
                         std::function<void()> fn);
    void CancelInvoke();
    void CancelInvoke(std::string_view name);
    bool IsInvoking() const;
    bool IsInvoking(std::string_view name) const;

    // --- Messages from physics (called at the end of a physics step) --------------------
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}

    /// The application went to the background (true) or came back (false).
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    std::string TypeName() const override;

protected:
    Component() = default;
    /// Copies made by Instantiate keep settings (the enabled switch) but not identity or
    /// lifecycle state. Subclasses that refer to objects inside the template remap them
    /// in OnCloned.
    Component(const Component& other) : Object(other, CloneTag{}), enabled_(other.enabled_) {}

    /// Called on each copy made by Instantiate once the whole tree exists, before any Awake:
    /// `map.Remap(handle)` turns a reference to the template's objects into one to the clone's.
    virtual void OnCloned(const CloneMap& /*map*/) {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    // The base hooks only note that a class does not override them, so the loop stops calling
    // them (an override never calls them).
    virtual void FixedUpdate() { baseHooks_ |= kBaseFixedUpdate; }
    virtual void Update() { baseHooks_ |= kBaseUpdate; }
    virtual void LateUpdate() { baseHooks_ |= kBaseLateUpdate; }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

private:
    friend class Object;  // Instantiate calls OnCloned
    friend class GameObject;
    friend class EngineLoop;
    friend class Lifecycle;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    std::function<std::unique_ptr<Component>(const Component&)> cloneFn_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool running_ = false;
    bool started_ = false;
    bool destroyed_ = false;  // OnDestroy has run
    // Per-frame hooks the class leaves to the base, one bit each (FixedUpdate, Update,
    // LateUpdate), found when first called.
    static constexpr std::uint8_t kBaseFixedUpdate = 1, kBaseUpdate = 2, kBaseLateUpdate = 4;
    std::uint8_t baseHooks_ = 0;
    bool queuedForStart_ = false;  // in the loop's list of components waiting for Start
    std::uint64_t loopOrder_ = 0;  // creation order in the loop: hooks run in this order
    std::uint32_t firstRoutine_ = 0xFFFFFFFFu;  // heads of this component's lists in the
    std::uint32_t firstInvoke_ = 0xFFFFFFFFu;   // routine scheduler; all ones is "none"
};

}  // namespace engine

#include "engine/objects/GameObject.h"

namespace engine {
// Inline: hooks ask for their transform all the time.
inline Transform& Component::transform() const { return gameObject_->transform(); }
template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
    return gameObject_->GetComponentInParent<T>(includeInactive);
}
}  // namespace engine
