/*
 * Builds scene objects, switches them on and off through the hierarchy, clones whole trees and
 * searches the loaded scenes. Creation ends in AttachTransform, which gives the object to its
 * scene, and activation changes go through RefreshActiveInHierarchy, which tells the engine loop
 * and then walks the children. Cloning uses both: the copy is assembled under an inactive root,
 * its components are handed the finished original-to-copy map, and only then is the root given the
 * original's active state.
 */
#include "engine/objects/GameObject.h"

#include "engine/objects/CloneMap.h"
#include "engine/objects/EngineLoop.h"
#include "engine/system/Log.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Transform.h"

namespace engine {

GameObject::GameObject(std::string n) : Object(std::move(n)) {}
GameObject::~GameObject() = default;

std::size_t GameObject::childObjectCount() const { return transform_->children().size(); }
GameObject& GameObject::childObject(std::size_t index) const {
    return transform_->children()[index]->gameObject();
}
GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
    auto* go = new GameObject(std::move(name));
    go->AttachTransform(std::make_unique<Transform>(), parent);
    return go;
}

void GameObject::AttachTransform(std::unique_ptr<Transform> t, Transform* parent) {
    t->gameObject_ = this;
    // The transform skips RegisterComponent, so its lifecycle flags are set by hand as if it had
    // already woken and started. It is added first and so holds slot 0, which CloneComponentsFrom
    // relies on when it starts at 1.
    t->awoken_ = t->running_ = t->started_ = true;
    transform_ = t.get();
    components_.push_back(std::move(t));
    Scene* target = parent ? parent->gameObject().scene() : &SceneManager::ActiveSceneForCreation();
    // Ownership passes to the scene here; the raw pointers that Create and CloneTree return do not
    // own the object.
    target->Adopt(std::unique_ptr<GameObject>(this));
    if (parent) transform_->SetParent(parent, false);
    RefreshActiveInHierarchy();
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* c = component.get();
    c->gameObject_ = this;
    components_.push_back(std::move(component));
    // The back pointer and the list entry must be in place first, since on an active object Awake
    // and OnEnable run inside this call and may look up their object or siblings.
    EngineLoop::RegisterComponent(*c);
    return c;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    activeSelf_ = value;
    RefreshActiveInHierarchy();
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("Layer {} is out of range 0..31 on {}", layer, ScenePath());
        return;
    }
    layer_ = layer;
    transform_->Touch();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* p = transform_->parent();
    const bool shouldBeActive = activeSelf_ && (p == nullptr || p->gameObject().activeInHierarchy());
    if (shouldBeActive == activeInHierarchy_) return;
    // Stored before the hooks run, so that they and the children refreshed below read the new
    // state. The early return above prunes the walk: under an inactive parent, toggling a child's
    // activeSelf changes nothing further down.
    activeInHierarchy_ = shouldBeActive;
    if (shouldBeActive) {
        EngineLoop::Activate(*this);
    } else {
        EngineLoop::Deactivate(*this);
    }
    // Children may be re-ordered or destroyed by the hooks above; index carefully.
    for (std::size_t i = 0; i < transform_->children().size(); ++i) {
        transform_->children()[i]->gameObject().RefreshActiveInHierarchy();
    }
}

std::string GameObject::ScenePath() const {
    std::string path = name;
    for (const Transform* t = transform_->parent(); t != nullptr; t = t->parent()) {
        path = t->gameObject().name + "/" + path;
    }
    return (scene_ ? scene_->name() : std::string("<no scene>")) + "/" + path;
}

void GameObject::CloneComponentsFrom(const GameObject& original, CloneMap& map) {
    for (std::size_t i = 1; i < original.components_.size(); ++i) {
        const Component& c = *original.components_[i];
        if (c.IsDestroyRequested()) continue;
        if (!c.cloneFn_) {
            Log::Error("Instantiate: {} on {} cannot be copied and was left out", c.TypeName(),
                       original.ScenePath());
            continue;
        }
        Component* copy = AttachComponent(c.cloneFn_(c));
        // AttachComponent does not set cloneFn_, so it is carried over to let the clone be cloned
        // in turn.
        copy->cloneFn_ = c.cloneFn_;
        map.Add(c, *copy);
    }
}

GameObject* GameObject::CloneTree(const GameObject& original, Transform* parent, bool forceInactive,
                                  CloneMap& map) {
    auto* go = new GameObject(original.name);
    go->tag = original.tag;
    go->layer_ = original.layer_;
    // The root is built inactive so no component wakes before the whole tree exists.
    go->activeSelf_ = forceInactive ? false : original.activeSelf();
    go->AttachTransform(original.transform().CloneTransform(), parent);
    map.Add(original, *go);
    map.Add(original.transform(), go->transform());
    go->CloneComponentsFrom(original, map);
    for (const Transform* child : original.transform().children()) {
        // Children keep their own activeSelf; the inactive root is enough to hold them dormant.
        CloneTree(child->gameObject(), &go->transform(), false, map);
    }
    return go;
}

GameObject* Object::Instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    GameObject* clone = GameObject::CloneTree(original, parent, true, map);
    clone->name = original.name + "(Clone)";
    std::vector<Component*> copies;
    // The flag must be true: the clone is still inactive, and the search would otherwise return
    // nothing.
    clone->GetComponentsInChildren(copies, true);
    // The map is complete by now, so a copy can look up the counterpart of an original wherever it
    // sits in the tree.
    for (Component* copy : copies) copy->OnCloned(map);
    clone->SetActive(original.activeSelf());
    return clone;
}

GameObject* GameObject::Find(std::string_view name) {
    GameObject* found = nullptr;
    SceneManager::ForEachLoadedObject([&](GameObject& go) {
        // The walk goes on after a match; testing found keeps the first one visited.
        if (!found && go.activeInHierarchy() && go.name == name) found = &go;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    SceneManager::ForEachLoadedObject([&](GameObject& go) {
        if (!found && go.activeInHierarchy() && go.tag == tag) found = &go;
    });
    return found;
}

// Appends to out without clearing it, so results of several calls can be gathered in one vector.
void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    SceneManager::ForEachLoadedObject([&](GameObject& go) {
        if (go.activeInHierarchy() && go.tag == tag) out.push_back(&go);
    });
}

}  // namespace engine
