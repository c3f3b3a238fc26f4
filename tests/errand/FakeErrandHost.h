// A test host for the task library: a virtual game clock with a time scale, a real
// clock, captured log lines, destroyable owners and helpers that run frames and physics
// steps the way the engine's loop does.
#pragma once

#include <gtest/gtest.h>

#include <exception>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "errand/Errand.h"
#include "errand/ErrandHost.h"
#include "errand/ErrandScheduler.h"
#include "errand/IErrandHost.h"

namespace errand_test {

struct LoggedLine {
    std::string level;
    std::string text;
};

class FakeErrandHost : public CORVID::Tasks::IErrandHost {
public:
    float GetTime() override { return time; }
    float GetRealtimeSinceStartup() override { return realtime; }
    void LogInfo(std::string_view message) override {
        lines.push_back({"info", std::string(message)});
    }
    void LogWarning(std::string_view message) override {
        lines.push_back({"warning", std::string(message)});
    }
    void LogError(std::string_view message) override {
        lines.push_back({"error", std::string(message)});
        if (throwOnError) throw std::runtime_error(std::string(message));
    }
    void LogException(const std::exception_ptr& error) override {
        lines.push_back({"exception", CORVID::Tasks::ErrandHost::Describe(error)});
    }
    bool IsOwnerDestroyed(const void* owner) override { return destroyed.count(owner) > 0; }
    bool IsQuitting() override { return quitting; }
    void OnDriverNeeded() override {
        ++driverRequests;
        if (failDriver) throw std::runtime_error("no scene");
    }

    /// One frame: the clocks move on by `deltaTime` (game time scaled), then the
    /// scheduler's per-frame pass runs, as at the start of the engine's frame.
    void Frame(float deltaTime = 0.125f) {
        time += deltaTime * timeScale;
        realtime += deltaTime;
        ++frame;
        CORVID::Tasks::ErrandScheduler::Update();
    }
    void Frames(int count, float deltaTime = 0.125f) {
        for (int i = 0; i < count; ++i) Frame(deltaTime);
    }
    void PhysicsStep() { CORVID::Tasks::ErrandScheduler::FixedUpdate(); }

    std::vector<std::string> Texts(const std::string& level) const {
        std::vector<std::string> texts;
        for (const auto& line : lines) {
            if (line.level == level) texts.push_back(line.text);
        }
        return texts;
    }

    float time = 0.0f;
    float realtime = 0.0f;
    float timeScale = 1.0f;
    int frame = 0;
    std::vector<LoggedLine> lines;
    std::set<const void*> destroyed;
    bool quitting = false;
    bool failDriver = false;
    bool throwOnError = false;  // LogError throws after recording its line
    int driverRequests = 0;
};

/// Installs a fresh host and a clean scheduler around every test.
class ErrandTest : public ::testing::Test {
protected:
    void SetUp() override {
        CORVID::Tasks::ErrandScheduler::ResetState();
        CORVID::Tasks::ErrandHost::Set(&host);
    }
    void TearDown() override {
        // Let pending delays and queued continuations finish their routines, so that none
        // is left suspended (a routine suspended forever is never freed).
        host.timeScale = 1.0f;
        for (int i = 0; i < 1000 && (CORVID::Tasks::ErrandScheduler::QueuedCount() > 0 ||
                                     CORVID::Tasks::Errand::PendingDelayCount() > 0);
             ++i) {
            host.Frame();
        }
        CORVID::Tasks::ErrandScheduler::ResetState();
        CORVID::Tasks::ErrandHost::Set(nullptr);
    }

    FakeErrandHost host;
};

}  // namespace errand_test
