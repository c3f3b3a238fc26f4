// Fixture for the platform services: the game fixture's private data folder, fresh local
// stand-ins and empty service events, and readers for each service's JSON lines.
#pragma once

#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/Application.h"
#include "game/services/AdConsent.h"
#include "game/services/AnalyticsHandler.h"
#include "game/services/AttributionSdk.h"
#include "game/services/CrashReportingHandler.h"
#include "game/services/PaidAdEventReporter.h"
#include "tests/game/core/GameTestFixture.h"

namespace game::test {

class ServicesTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ResetServices();
    }
    void TearDown() override {
        ResetServices();
        GameTest::TearDown();
    }

    std::vector<engine::Json> Lines(std::string_view fileName) const {
        std::vector<engine::Json> events;
        std::ifstream in(dataDir / std::string(fileName));
        for (std::string line; std::getline(in, line);) events.push_back(engine::Json::parse(line));
        return events;
    }
    std::vector<engine::Json> CrashReportingEvents() const {
        return Lines("crash_reporting.jsonl");
    }
    std::vector<engine::Json> AttributionEvents() const { return Lines("attribution.jsonl"); }

    /// Names of the design events written so far, in order.
    std::vector<std::string> DesignEvents() const {
        std::vector<std::string> names;
        for (const engine::Json& e : AnalyticsEvents()) {
            if (e["event"] == "design") names.push_back(e["name"].get<std::string>());
        }
        return names;
    }

    /// Every file the services wrote, as one text (for "never written" checks).
    std::string AllServiceText() const {
        std::string all;
        for (const char* name : {"analytics.jsonl", "crash_reporting.jsonl", "attribution.jsonl"}) {
            std::ifstream in(dataDir / name);
            all.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return all;
    }

private:
    static void ResetServices() {
        engine::Application::SetOffline(false);
        CrashReportingHandler::SetService(nullptr);
        AttributionSdk::SetService(nullptr);
        AdConsent::SetService(nullptr);
        AdConsent::consentUpdatedCallback = nullptr;
    }
};

}  // namespace game::test
