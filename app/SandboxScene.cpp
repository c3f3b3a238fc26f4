/*
 * Registers a scene of ten spinning cubes and one spawner. The spawner uses a routine to create
 * sparks that are destroyed after a delay, and a named repeating call to count ticks.
 */
#include "app/SandboxScene.h"

#include "engine/objects/GameObject.h"
#include "engine/math/Random.h"
#include "engine/objects/Scene.h"
#include "engine/objects/SceneManager.h"
#include "engine/objects/Time.h"

namespace app {

namespace {

class Spinner final : public engine::Component {
protected:
    // Scaling by deltaTime gives 90 degrees per second at any frame rate; a 0.02 s frame turns 1.8
    // degrees.
    void Update() override { transform().Rotate({0, 90.0f * engine::Time::deltaTime(), 0}); }
};

/// Spawns short-lived sparks from a routine and counts ticks from a repeating call.
class Spawner final : public engine::Component {
public:
    int spawned = 0;
    int ticks = 0;

protected:
    void Start() override {
        StartCoroutine(SpawnLoop());
        InvokeRepeating("Tick", 0.25f, 0.25f, [this] { ++ticks; });
    }

private:
    engine::Routine SpawnLoop() {
        engine::WaitForSeconds wait(0.5f);
        // Endless by design: each co_yield hands control back to the engine for half a second. As
        // a spark lives 1.5 s, about three exist at once.
        while (true) {
            engine::GameObject* spark = engine::GameObject::Create("Spark", &transform());
            spark->transform().SetLocalPosition(engine::Random::insideUnitSphere() * 2.0f);
            spark->AddComponent<Spinner>();
            engine::Object::Destroy(spark, 1.5f);
            ++spawned;
            co_yield wait;
        }
    }
};

}  // namespace

void RegisterSandboxScene() {
    engine::SceneManager::RegisterScene("Sandbox", 0, [](engine::Scene&) {
        for (int i = 0; i < 10; ++i) {
            engine::GameObject* cube = engine::GameObject::Create("Cube " + std::to_string(i));
            cube->transform().SetPosition({static_cast<float>(i) * 2.0f, 0, 5});
            cube->AddComponent<Spinner>();
        }
        engine::GameObject::Create("Spawner")->AddComponent<Spawner>();
    });
}

}  // namespace app
