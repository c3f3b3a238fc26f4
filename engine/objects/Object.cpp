/*
 * Gives each object its identity by registering it in a table kept in the engine context, and
 * forwards destruction requests to the engine loop. Constructors take a slot, the destructor gives
 * it back, and id lookups go to that same table.
 */
#include "engine/objects/Object.h"

#include "engine/objects/EngineContext.h"
#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Precondition.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace engine {

namespace {
detail::ObjectRegistry& Registry() { return detail::Context().objects; }
}  // namespace

Object::Object() : id_(Registry().Acquire(this)) {}
Object::Object(std::string n) : name(std::move(n)), id_(Registry().Acquire(this)) {}
// destroyRequested_ is not copied, so a clone of an object already marked for destruction starts
// unmarked.
Object::Object(const Object& other, CloneTag) : name(other.name), id_(Registry().Acquire(this)) {}
Object::~Object() { Registry().Release(id_); }

Object* Object::Resolve(ObjectId id) { return Registry().Resolve(id); }

std::size_t Object::LiveCount() { return Registry().LiveCount(); }

void Object::ForEachLive(void (*fn)(Object&, void*), void* context) {
    Registry().ForEachLive(fn, context);
}

std::string Object::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'd buffer, hence std::free as the deleter; if it fails, the
    // mangled name is used.
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string full = status == 0 && demangled ? demangled.get() : mangled;
    // Diagnostics read better without the namespace.
    const auto colon = full.rfind("::");
    // For "engine::Transform", rfind gives 6 and substr(8) leaves "Transform".
    return colon == std::string::npos ? full : full.substr(colon + 2);
}

void Object::Destroy(Object* object, float delay) {
    if (object == nullptr) return;
    EngineLoop::RequestDestroy(*object, delay);
}

void Object::DestroyImmediate(Object* object) {
    if (object == nullptr) return;
    // Deleting at once could pull an object out from under a pass that is still walking it.
    MAGPIE_FAIL_COND_MSG(EngineLoop::inFrame(),
                         "DestroyImmediate inside a frame pass; use Destroy, which waits for the "
                         "end of the frame");
    EngineLoop::DestroyNow(*object);
}

}  // namespace engine
