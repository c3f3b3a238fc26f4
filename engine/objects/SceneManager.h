// Scenes are registered as builders by name and build index; loading one replaces
// the active scene's objects at the end of the frame. A persistent scene keeps
// objects marked with DontDestroyOnLoad.
#pragma once

#include "engine/objects/Routine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;
class Scene;

/// A background scene load. Progress climbs to 0.9 while loading and stays there while
/// allowSceneActivation is false; activation then happens at the end of a frame.
class SceneLoadOperation final : public AsyncOperation {
public:
    bool isDone() const override { return done_; }
    float progress() const override { return progress_; }

private:
    friend class SceneManager;
    std::string sceneName;
    float progress_ = 0;
    bool done_ = false;
    int framesLoading_ = 0;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;

    /// Registers a scene. The builder creates the scene's objects; they are created in
    /// the new scene, which is already active while the builder runs.
    static void RegisterScene(std::string name, int buildIndex, Builder builder);
    static bool HasScene(std::string_view name);
    static int sceneCountInBuildSettings();

    /// Replaces the active scene at the end of the current frame. Unknown names log an
    /// error and change nothing.
    static void LoadScene(std::string_view name);
    static void LoadScene(int buildIndex);
    /// Loads over a few frames; yield the result from a routine to wait for it.
    static std::shared_ptr<SceneLoadOperation> LoadSceneAsync(std::string_view name);

    static Scene& GetActiveScene();
    /// Moves a root object (and its children) into the persistent scene.
    static void DontDestroyOnLoad(GameObject* go);
    static Scene& persistentScene();

    /// Every object of every loaded scene, active or not.
    static void ForEachLoadedObject(const std::function<void(GameObject&)>& fn);
    template <class T>
    static void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false);
    template <class T>
    static T* FindObjectOfType(bool includeInactive = false);

    /// Called once a new scene's builder has run, until EngineLoop::Shutdown.
    static void AddSceneLoadedListener(std::function<void(Scene&)> listener);

private:
    friend class EngineLoop;
    friend class GameObject;
    static Scene& ActiveSceneForCreation();
    static void ProcessPendingLoad();
    static void AdvanceAsyncLoads();
    static void UnloadAll();
    static void ResetRegistry();
};

}  // namespace engine

#include "engine/objects/GameObject.h"

namespace engine {
template <class T>
void SceneManager::FindObjectsOfType(std::vector<T*>& out, bool includeInactive) {
    ForEachLoadedObject([&](GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return;
        go.GetComponents(out);
    });
}
template <class T>
T* SceneManager::FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachLoadedObject([&](GameObject& go) {
        if (found || (!includeInactive && !go.activeInHierarchy())) return;
        found = go.GetComponent<T>();
    });
    return found;
}
}  // namespace engine
