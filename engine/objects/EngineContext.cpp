#include "engine/objects/EngineContext.h"

#include "engine/events/DelegateList.h"

namespace engine::detail {

ObjectId ObjectRegistry::Acquire(Object* object) {
    std::uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.push_back({});
    }
    slots_[index].object = object;
    ++live_;
    return {index, slots_[index].generation};
}

void ObjectRegistry::Release(ObjectId id) {
    if (!id || id.index >= slots_.size()) return;
    Slot& slot = slots_[id.index];
    if (slot.generation != id.generation) return;
    slot.object = nullptr;
    ++slot.generation;
    if (slot.generation == 0) slot.generation = 1;
    freeSlots_.push_back(id.index);
    --live_;
}

void ObjectRegistry::ForEachLive(void (*fn)(Object&, void*), void* context) const {
    for (std::size_t i = 1; i < slots_.size(); ++i) {
        if (Object* o = slots_[i].object) fn(*o, context);
    }
}

void LoopState::Reset() {
    clock = std::make_unique<VirtualClock>();
    lastFrameReal = 0;
    quitting = false;
    for (HookList& list : hookLists) {
        list.components.clear();
        list.dirty = false;
    }
    startQueue.clear();
    routines.Clear();
    destroyQueue.clear();
    delayedDestroys.clear();
}

void EngineContext::Reset() {
    // Static events and provider slots live below the engine's objects, so they keep their
    // own registry; every list that ever had a subscriber is in it and is emptied here.
    ClearEveryDelegateList();
    loop.Reset();
    objects.Reset();
    time = {};
}

EngineContext& Context() {
    static EngineContext context;
    return context;
}

}  // namespace engine::detail
