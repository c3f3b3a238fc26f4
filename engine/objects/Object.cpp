#include "engine/objects/Object.h"

#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Precondition.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>
#include <vector>

namespace engine {

namespace {
// Slot 0 is never handed out so a zero id always means "none".
struct Slot {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};
struct Registry {
    std::vector<Slot> slots{1};
    std::vector<std::uint32_t> freeSlots;
    std::size_t live = 0;
};
Registry& registry() {
    static Registry r;
    return r;
}

ObjectId Acquire(Object* object) {
    auto& r = registry();
    std::uint32_t index;
    if (!r.freeSlots.empty()) {
        index = r.freeSlots.back();
        r.freeSlots.pop_back();
    } else {
        index = static_cast<std::uint32_t>(r.slots.size());
        r.slots.push_back({});
    }
    r.slots[index].object = object;
    ++r.live;
    return {index, r.slots[index].generation};
}

void Release(ObjectId id) {
    auto& r = registry();
    if (!id || id.index >= r.slots.size()) return;
    Slot& slot = r.slots[id.index];
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    r.freeSlots.push_back(id.index);
    --r.live;
}
}  // namespace

Object::Object() : id_(Acquire(this)) {}
Object::Object(std::string n) : name(std::move(n)), id_(Acquire(this)) {}
Object::Object(const Object& other, CloneTag) : name(other.name), id_(Acquire(this)) {}
Object::~Object() { Release(id_); }

Object* Object::Resolve(ObjectId id) {
    auto& r = registry();
    if (!id || id.index >= r.slots.size()) return nullptr;
    const Slot& slot = r.slots[id.index];
    return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return registry().live; }

void Object::ForEachLive(void (*fn)(Object&, void*), void* context) {
    auto& r = registry();
    for (std::size_t i = 1; i < r.slots.size(); ++i) {
        if (Object* o = r.slots[i].object) fn(*o, context);
    }
}

std::string Object::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : mangled;
    // Diagnostics read better without the namespace.
    const auto colon = full.rfind("::");
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

void Object::Destroy(Object* object, float delay) {
    if (object == nullptr) return;
    EngineLoop::RequestDestroy(*object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    MAGPIE_FAIL_COND_MSG(EngineLoop::inFrame(),
                         "DestroyImmediate inside a frame pass; use Destroy, which waits for the "
                         "end of the frame");
    EngineLoop::DestroyNow(*object);
}

}  // namespace engine
