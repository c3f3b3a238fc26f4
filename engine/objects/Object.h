// Base of everything that lives in a scene: a name, an instance id, and a slot in
// the handle table so weak references can tell when the object is gone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

class GameObject;
class Transform;

/// Identity of an object in the handle table: a slot index plus the generation the
/// slot had when the object took it. Zero means "no object".
struct ObjectId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return index != 0; }
};

class Object {
public:
    Object();
    explicit Object(std::string name);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::string name;

    /// Stable for the object's lifetime; never reused while the object lives.
    ObjectId id() const { return id_; }
    int GetInstanceID() const { return static_cast<int>(id_.index); }

    /// True once Destroy was requested; the object stays usable until the end of the frame.
    bool IsDestroyRequested() const { return destroyRequested_; }

    /// Requests destruction at the end of the current frame (or after `delay` seconds of
    /// game time). Destroying a GameObject destroys its children and components.
    static void Destroy(Object* object, float delay = 0.0f);
    /// Destroys at once; for scene teardown and tools, never from inside a frame pass.
    static void DestroyImmediate(Object* object);
    /// Clones a template object (with its children and copyable components) into the
    /// active scene, or under `parent` when given.
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);

    /// Resolves a live object from its id, or nullptr when it has been destroyed.
    static Object* Resolve(ObjectId id);
    /// Number of objects currently alive (for leak checks).
    static std::size_t LiveCount();
    /// Calls `fn` for every live object, oldest slot first (leak reports, tools).
    static void ForEachLive(void (*fn)(Object&, void*), void* context);

    /// Type name for diagnostics.
    virtual std::string TypeName() const;

protected:
    /// For copies made by Instantiate: a fresh identity with the same name.
    struct CloneTag {};
    Object(const Object& other, CloneTag);

private:
    friend class EngineLoop;
    friend class GameObject;
    friend class Component;
    ObjectId id_;
    bool destroyRequested_ = false;
};

/// A weak, generation-checked reference. Tests false once the object is destroyed.
/// Resolve once per call and keep the pointer local; never keep the pointer across frames.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const T* object) : id_(object ? object->id() : ObjectId{}) {}
    Handle(const T& object) : id_(object.id()) {}

    T* Get() const { return static_cast<T*>(Object::Resolve(id_)); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsEmpty() const { return !id_; }
    ObjectId id() const { return id_; }
    void Reset() { id_ = {}; }

    friend bool operator==(const Handle& a, const Handle& b) { return a.id_ == b.id_; }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    ObjectId id_;
};

}  // namespace engine
