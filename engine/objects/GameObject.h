// A scene object: a transform, an ordered list of components, a tag and a layer,
// and hierarchical activation.
#pragma once

#include "engine/objects/Object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace engine {

class CloneMap;
class Component;
class Scene;
class Transform;

class GameObject final : public Object {
public:
    /// Creates an active object in the active scene, or under `parent` (and in its scene).
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    /// Same, with a Transform subclass as the object's transform (RectTransform for UI).
    template <class TTransform>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    ~GameObject() override;

    Transform& transform() const { return *transform_; }
    Scene* scene() const { return scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Activation is hierarchical: children are active in the hierarchy only while every
    /// ancestor is active. Deactivating disables components and stops their routines.
    void SetActive(bool value);

    std::string tag = "Untagged";
    bool CompareTag(std::string_view other) const { return tag == other; }
    int layer() const { return layer_; }
    void SetLayer(int layer);

    /// Adds a component. On an object active in the hierarchy the component gets Awake
    /// and OnEnable before this returns; on an inactive one they wait for activation.
    template <class T, class... Args>
    T* AddComponent(Args&&... args);

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    /// The hierarchy seen from objects, so templates here need not see Transform.
    std::size_t childObjectCount() const;
    GameObject& childObject(std::size_t index) const;
    GameObject* parentObject() const;

    /// "Scene/Parent/Child" for diagnostics.
    std::string ScenePath() const;
    std::string TypeName() const override { return "GameObject"; }

    /// Finds an active object by name in the loaded scenes.
    static GameObject* Find(std::string_view name);
    static GameObject* FindWithTag(std::string_view tag);
    static void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out);

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;
    friend class EngineLoop;
    friend class Object;

    explicit GameObject(std::string name);
    void AttachTransform(std::unique_ptr<Transform> transform, Transform* parent);
    Component* AttachComponent(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy();
    void CloneComponentsFrom(const GameObject& original, CloneMap& map);
    static GameObject* CloneTree(const GameObject& original, Transform* parent, bool forceInactive,
                                 CloneMap& map);

    Transform* transform_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
};

}  // namespace engine

#include "engine/objects/Component.h"

namespace engine {

template <class TTransform>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TTransform>);
    auto* go = new GameObject(std::move(name));
    go->AttachTransform(std::make_unique<TTransform>(), parent);
    return go;
}

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
    static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one Transform");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    if constexpr (std::is_copy_constructible_v<T>) {
        component->cloneFn_ = [](const Component& c) -> std::unique_ptr<Component> {
            return std::make_unique<T>(static_cast<const T&>(c));
        };
    }
    return static_cast<T*>(AttachComponent(std::move(component)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyRequested()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (c->IsDestroyRequested()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (std::size_t i = 0; i < childObjectCount(); ++i) {
        if (T* found = childObject(i).template GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (std::size_t i = 0; i < childObjectCount(); ++i) {
        childObject(i).GetComponentsInChildren(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (const GameObject* go = this; go != nullptr; go = go->parentObject()) {
        if (!includeInactive && !go->activeInHierarchy()) continue;
        if (T* found = go->GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine

// Callers of GameObject use its transform; give them the whole type.
#include "engine/objects/Transform.h"
