// A loaded scene: it owns its GameObjects. Loading another scene destroys them,
// except those moved to the persistent scene with DontDestroyOnLoad.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return name_; }
    /// Index the scene was registered under, or -1 for scenes made at run time.
    int buildIndex() const { return buildIndex_; }
    bool isLoaded() const { return loaded_; }

    /// Objects without a parent, in creation order.
    void GetRootGameObjects(std::vector<GameObject*>& out) const;
    std::size_t objectCount() const { return objects_.size(); }
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }

private:
    friend class GameObject;
    friend class SceneManager;
    friend class EngineLoop;
    friend class Transform;

    void Adopt(std::unique_ptr<GameObject> go);
    /// Hands ownership of `go` (not its children) to the caller.
    std::unique_ptr<GameObject> Release(GameObject& go);
    /// Destroys every object now, with OnDisable and OnDestroy.
    void DestroyAll();

    std::string name_;
    int buildIndex_;
    bool loaded_ = true;
    std::vector<std::unique_ptr<GameObject>> objects_;
};

}  // namespace engine
