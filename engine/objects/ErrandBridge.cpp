/*
 * Plugs the engine into the task library as its host and drives the library's scheduler from the
 * frame. Install hands over the host and registers the pump; when the library asks for a driver,
 * the host creates a persistent object whose component acts as the on switch, and the pump runs
 * the scheduler passes only while that component is active and enabled. Owners cross the boundary
 * as tokens that pack an object id into a pointer-sized value.
 */
#include "engine/objects/ErrandBridge.h"

#include "engine/objects/Component.h"
#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"
#include "errand/ErrandHost.h"
#include "errand/ErrandScheduler.h"
#include "errand/IErrandHost.h"

#include <cstdint>

namespace engine {

namespace {

using CORVID::Tasks::ErrandScheduler;

/// The hidden object's component: while it lives, the scheduler's passes run. Disabling
/// it empties the per-frame sets, as the library expects of its driver.
class ErrandSchedulerDriver final : public Component {
public:
    // A weak handle: if the driver is destroyed, the pump stops and the next OnDriverNeeded builds
    // another.
    static inline Handle<ErrandSchedulerDriver> current;

protected:
    void OnDisable() override { ErrandScheduler::OnDisable(); }
};

class ErrandPump final : public EngineSystem {
public:
    SystemOrder Order() const override { return SystemOrder::ErrandPump; }
    void PreFixedStep() override {
        if (Driving()) ErrandScheduler::FixedUpdate();
    }
    void FrameStart() override {
        if (Driving()) ErrandScheduler::Update();
    }
    // Clearing the handle as well makes the next OnDriverNeeded create a fresh driver instead of
    // returning early.
    void Reset() override {
        ErrandScheduler::ResetState();
        ErrandSchedulerDriver::current.Reset();
    }

private:
    static bool Driving() {
        ErrandSchedulerDriver* driver = ErrandSchedulerDriver::current.Get();
        return driver && driver->isActiveAndEnabled();
    }
};

class EngineErrandHost final : public CORVID::Tasks::IErrandHost {
public:
    float GetTime() override { return Time::time(); }
    float GetRealtimeSinceStartup() override { return Time::realtimeSinceStartup(); }
    void LogInfo(std::string_view m) override { Log::Info(m); }
    void LogWarning(std::string_view m) override { Log::Warning(m); }
    void LogError(std::string_view m) override { Log::Error(m); }
    bool IsOwnerDestroyed(const void* owner) override { return ErrandBridge::IsTokenDestroyed(owner); }
    bool IsQuitting() override { return EngineLoop::isQuitting(); }
    void OnDriverNeeded() override {
        if (ErrandSchedulerDriver::current) return;
        GameObject* go = GameObject::Create("ErrandScheduler");
        // Without this, unloading the scene it was created in would take the driver, and with it
        // the passes, away.
        SceneManager::DontDestroyOnLoad(go);
        ErrandSchedulerDriver::current = go->AddComponent<ErrandSchedulerDriver>();
    }
};

EngineErrandHost g_host;
ErrandPump g_pump;

}  // namespace

namespace ErrandBridge {

void Install() {
    CORVID::Tasks::ErrandHost::Set(&g_host);
    EngineLoop::AddSystem(&g_pump);
}

const void* OwnerToken(const Object& object) {
    const ObjectId id = object.id();
    // The slot index goes in the high 32 bits and the generation in the low 32, so index 5,
    // generation 3 becomes 0x500000003; this needs a 64-bit uintptr_t.
    const std::uintptr_t bits = (static_cast<std::uintptr_t>(id.index) << 32) | id.generation;
    return reinterpret_cast<const void*>(bits);
}

Object* ResolveToken(const void* token) {
    const auto bits = reinterpret_cast<std::uintptr_t>(token);
    const ObjectId id{static_cast<std::uint32_t>(bits >> 32), static_cast<std::uint32_t>(bits)};
    return Object::Resolve(id);
}

bool IsTokenDestroyed(const void* token) { return ResolveToken(token) == nullptr; }

}  // namespace ErrandBridge

}  // namespace engine
