/*
 * Holds the registered scene builders, the active and persistent scenes and the queued loads in
 * one shared state. A load request only records a name in pendingLoad; ProcessPendingLoad later
 * destroys the old objects, runs the builder, calls the listeners and completes matching
 * operations, in that order. Asynchronous requests wait in asyncLoads until AdvanceAsyncLoads puts
 * their name into that same slot, so both kinds of load share one path. The two scenes are created
 * on first use.
 */
#include "engine/objects/SceneManager.h"

#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/Scene.h"

#include <algorithm>

namespace engine {

namespace {
struct Registered {
    std::string name;
    int buildIndex;
    SceneManager::Builder builder;
};
struct SceneState {
    std::vector<Registered> registry;
    std::unique_ptr<Scene> active;
    std::unique_ptr<Scene> persistent;
    std::string pendingLoad;
    std::vector<std::shared_ptr<SceneLoadOperation>> asyncLoads;
    std::vector<std::function<void(Scene&)>> loadedListeners;
};
// A function-local static is built on first use, so scenes can be registered even from another
// file's static initialisers.
SceneState& S() {
    static SceneState s;
    return s;
}
const Registered* FindRegistered(std::string_view name) {
    for (const auto& r : S().registry) {
        if (r.name == name) return &r;
    }
    return nullptr;
}
}  // namespace

void SceneManager::RegisterScene(std::string name, int buildIndex, Builder builder) {
    auto& reg = S().registry;
    // Registering a name again replaces its entry. The erase must come first, because the push
    // below moves the name that the lambda compares.
    reg.erase(std::remove_if(reg.begin(), reg.end(), [&](const Registered& r) { return r.name == name; }),
              reg.end());
    reg.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::HasScene(std::string_view name) { return FindRegistered(name) != nullptr; }
int SceneManager::sceneCountInBuildSettings() { return static_cast<int>(S().registry.size()); }

void SceneManager::LoadScene(std::string_view name) {
    if (!FindRegistered(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been registered", name);
        return;
    }
    // There is a single slot, so a second request before the load is processed overwrites the
    // first. An empty string means nothing is pending.
    S().pendingLoad = std::string(name);
}

void SceneManager::LoadScene(int buildIndex) {
    for (const auto& r : S().registry) {
        if (r.buildIndex == buildIndex) {
            LoadScene(r.name);
            return;
        }
    }
    Log::Error("Scene with build index {} couldn't be loaded because it has not been registered",
               buildIndex);
}

std::shared_ptr<SceneLoadOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<SceneLoadOperation>();
    op->sceneName = std::string(name);
    if (!FindRegistered(name)) {
        Log::Error("Scene '{}' couldn't be loaded because it has not been registered", name);
        // An unknown name returns an already finished operation, so code polling isDone does not
        // wait forever. It is never queued.
        op->done_ = true;
        op->progress_ = 1;
        return op;
    }
    S().asyncLoads.push_back(op);
    return op;
}

Scene& SceneManager::GetActiveScene() { return ActiveSceneForCreation(); }

Scene& SceneManager::ActiveSceneForCreation() {
    auto& s = S();
    if (!s.active) s.active = std::make_unique<Scene>("Untitled", -1);
    return *s.active;
}

Scene& SceneManager::persistentScene() {
    auto& s = S();
    if (!s.persistent) s.persistent = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    return *s.persistent;
}

void SceneManager::DontDestroyOnLoad(GameObject* go) {
    if (go == nullptr) return;
    if (go->transform().parent() != nullptr) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects: {}", go->ScenePath());
        return;
    }
    Scene& target = persistentScene();
    if (go->scene() == &target) return;
    // Move the object and all its descendants; ownership is flat per scene.
    std::vector<GameObject*> tree{go};
    // Breadth-first walk by index, since push_back may reallocate the vector while it is being
    // read.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (Transform* child : tree[i]->transform().children()) tree.push_back(&child->gameObject());
    }
    for (GameObject* member : tree) {
        if (auto owned = member->scene()->Release(*member)) target.Adopt(std::move(owned));
    }
}

void SceneManager::ForEachLoadedObject(const std::function<void(GameObject&)>& fn) {
    auto& s = S();
    for (Scene* scene : {s.active.get(), s.persistent.get()}) {
        if (!scene) continue;
        // Index loop: fn may create objects.
        for (std::size_t i = 0; i < scene->objects_.size(); ++i) {
            GameObject& go = *scene->objects_[i];
            if (!go.IsDestroyRequested()) fn(go);
        }
    }
}

void SceneManager::AddSceneLoadedListener(std::function<void(Scene&)> listener) {
    S().loadedListeners.push_back(std::move(listener));
}

void SceneManager::AdvanceAsyncLoads() {
    auto& s = S();
    for (auto& op : s.asyncLoads) {
        // While a load is pending, the remaining operations gain no frames, so a later one cannot
        // overwrite the slot.
        if (op->done_ || !s.pendingLoad.empty()) continue;
        ++op->framesLoading_;
        // Progress over three counted calls is 0.3, 0.6 and 0.9; from the third on, the operation
        // may claim the slot if activation is allowed.
        op->progress_ = std::min(0.9f, 0.3f * static_cast<float>(op->framesLoading_));
        if (op->progress_ >= 0.9f && op->allowSceneActivation) s.pendingLoad = op->sceneName;
    }
}

void SceneManager::ProcessPendingLoad() {
    auto& s = S();
    if (s.pendingLoad.empty()) return;
    // The slot is emptied before any callback runs, so a load requested by a builder or listener
    // survives for the next call.
    const std::string name = std::exchange(s.pendingLoad, {});
    const Registered* entry = FindRegistered(name);
    if (!entry) return;
    if (s.active) s.active->DestroyAll();
    // The new scene has to be active before the builder runs, because ActiveSceneForCreation
    // returns the active one. If the builder throws, the partly built scene stays active and the
    // steps below still run.
    s.active = std::make_unique<Scene>(entry->name, entry->buildIndex);
    try {
        entry->builder(*s.active);
    } catch (const std::exception& e) {
        Log::Error("Building scene {} failed: {}", name, e.what());
    } catch (...) {
        Log::Error("Building scene {} failed: unknown exception", name);
    }
    for (auto& listener : s.loadedListeners) listener(*s.active);
    // Every waiting operation for this scene completes now.
    auto ops = s.asyncLoads;
    // The callbacks work from a copy, so one that starts another asynchronous load can append to
    // the live list without disturbing this loop. Matching is by name, so an operation also
    // completes when a plain LoadScene loaded its scene.
    s.asyncLoads.clear();
    for (auto& op : ops) {
        if (op->sceneName == name && !op->done_) {
            op->done_ = true;
            op->progress_ = 1;
            if (op->completed) op->completed(*op);
        } else if (!op->done_) {
            s.asyncLoads.push_back(op);
        }
    }
}

void SceneManager::UnloadAll() {
    auto& s = S();
    // Listeners belong to the world being torn down (they often capture its objects);
    // registered scenes are the program's and stay.
    s.loadedListeners.clear();
    s.pendingLoad.clear();
    s.asyncLoads.clear();
    // Both scenes are emptied before either is freed, so handlers run by the persistent scene's
    // teardown still find the active scene.
    if (s.active) s.active->DestroyAll();
    if (s.persistent) s.persistent->DestroyAll();
    s.active.reset();
    s.persistent.reset();
}

void SceneManager::ResetRegistry() {
    S().registry.clear();
    S().loadedListeners.clear();
}

}  // namespace engine
