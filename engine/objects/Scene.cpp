/*
 * Keeps one flat list that owns parents and children alike, so moving a hierarchy out means
 * releasing each of its objects separately. Adopt and Release keep an object's scene pointer in
 * step with that list. DestroyAll empties it root by root through EngineLoop, and the destructor
 * runs it as well.
 */
#include "engine/objects/Scene.h"

#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"

#include <algorithm>

namespace engine {

Scene::~Scene() { DestroyAll(); }

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (const auto& go : objects_) {
        if (go->transform().parent() == nullptr) out.push_back(go.get());
    }
}

void Scene::Adopt(std::unique_ptr<GameObject> go) {
    go->scene_ = this;
    objects_.push_back(std::move(go));
}

std::unique_ptr<GameObject> Scene::Release(GameObject& go) {
    auto it = std::find_if(objects_.begin(), objects_.end(),
                           [&](const auto& owned) { return owned.get() == &go; });
    if (it == objects_.end()) return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    objects_.erase(it);
    owned->scene_ = nullptr;
    return owned;
}

void Scene::DestroyAll() {
    // OnDestroy handlers may create objects; they land here too and go in the next round.
    std::vector<GameObject*> roots;
    // Eight rounds bound the loop even if handlers keep creating objects; whatever is left is
    // logged and freed directly.
    for (int round = 0; round < 8 && !objects_.empty(); ++round) {
        roots.clear();
        GetRootGameObjects(roots);
        for (GameObject* root : roots) EngineLoop::DestroyGameObjectTree(*root);
    }
    if (!objects_.empty()) {
        Log::Error("Scene {} still held {} objects after unloading; dropping them", name_,
                   objects_.size());
        objects_.clear();
    }
    loaded_ = false;
}

}  // namespace engine
