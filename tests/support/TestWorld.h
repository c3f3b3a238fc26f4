// A headless world for tests: a fresh engine on a virtual clock, helpers to step
// frames and advance time, and the log lines captured for assertions.
#pragma once

#include "engine/objects/EngineLoop.h"
#include "engine/objects/GameObject.h"
#include "engine/system/Log.h"

#include <gtest/gtest.h>

namespace engine::test {

class TestWorld {
public:
    /// Frame step used by Step() and Advance() unless told otherwise.
    static constexpr double kFrame = 1.0 / 60.0;

    TestWorld();
    ~TestWorld();
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    /// Runs `frames` frames of `dt` seconds each.
    void Step(int frames = 1, double dt = kFrame);
    /// Runs frames of `dt` until at least `seconds` of real (virtual) time have passed.
    void Advance(double seconds, double dt = kFrame);

    GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr) {
        return GameObject::Create(std::move(name), parent);
    }

    LogCapture log;
};

/// Fixture base: every test starts from an empty engine.
class WorldTest : public ::testing::Test {
protected:
    TestWorld world;
};

}  // namespace engine::test
