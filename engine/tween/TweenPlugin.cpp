#include "engine/tween/TweenPlugin.h"

#include "engine/system/BlockPool.h"

namespace engine::tween {
namespace {

// Never destroyed: a plugin may be freed during static teardown.
BlockPool<16, 32>& Pool() {
    static auto* pool = new BlockPool<16, 32>();
    return *pool;
}

}  // namespace

void* TweenPlugin::operator new(std::size_t size) { return Pool().Allocate(size); }

void TweenPlugin::operator delete(void* block, std::size_t size) noexcept { Pool().Free(block, size); }

void TweenPlugin::ReserveBlocks(std::size_t bytes) { Pool().Reserve(bytes); }

}  // namespace engine::tween
