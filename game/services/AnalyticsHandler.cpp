// Writing analytics events as JSON lines.
#include "game/services/AnalyticsHandler.h"

#include <string>

#include "engine/content/JsonFields.h"
#include "engine/system/Log.h"
#include "game/services/JsonLinesLog.h"

namespace game {
namespace {

// Turns each analytics call into one JSON object, tagged by its "event" field, and passes it to
// the shared JSON-lines log. The ToString overloads supply the enum names stored in those objects.
// Creating the component runs Initialize, which writes the init event and then raises the
// configuration notice, while the logging methods are static and need no instance.
void Append(const engine::Json& event) {
    JsonLinesLog::Append("Analytics", AnalyticsHandler::FileName, event);
}

}  // namespace

std::string_view ToString(AnalyticsProgressionStatus status) {
    switch (status) {
        case AnalyticsProgressionStatus::Start:
            return "Start";
        case AnalyticsProgressionStatus::Complete:
            return "Complete";
        case AnalyticsProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enumerators, such as 7 cast to the enum. Leaving out a
    // default case lets compilers warn when a new enumerator has no name.
    return "Undefined";
}

// These texts end up in the log, so changing one changes the recorded data and not just a label.
std::string_view ToString(AnalyticsAdAction action) {
    switch (action) {
        case AnalyticsAdAction::Clicked:
            return "Clicked";
        case AnalyticsAdAction::Show:
            return "Show";
        case AnalyticsAdAction::FailedShow:
            return "FailedShow";
        case AnalyticsAdAction::RewardReceived:
            return "RewardReceived";
        case AnalyticsAdAction::Request:
            return "Request";
        case AnalyticsAdAction::Loaded:
            return "Loaded";
    }
    return "Undefined";
}

std::string_view ToString(AnalyticsAdType type) {
    switch (type) {
        case AnalyticsAdType::Interstitial:
            return "Interstitial";
        case AnalyticsAdType::RewardedVideo:
            return "RewardedVideo";
        case AnalyticsAdType::Banner:
            return "Banner";
        case AnalyticsAdType::AppOpen:
            return "AppOpen";
    }
    return "Undefined";
}

std::string_view ToString(AnalyticsResourceFlowType flowType) {
    switch (flowType) {
        case AnalyticsResourceFlowType::Source:
            return "Source";
        case AnalyticsResourceFlowType::Sink:
            return "Sink";
    }
    return "Undefined";
}

// Uses the same FileName as Append, so the reported path and the written file stay in step.
std::filesystem::path AnalyticsHandler::LogPath() {
    return JsonLinesLog::PathOf(FileName);
}

void AnalyticsHandler::Awake() {
    Initialize();
}

void AnalyticsHandler::Initialize() {
    // Written ahead of the notice, so events that a listener sends in response land after the init
    // line.
    Append({{"event", "init"}});
    engine::Log::Info("GA:Init called");
    // The local service has no remote configuration: what it holds is final as soon as it is
    // initialised, so the update notice follows at once.
    OnRemoteConfigsUpdated();
}

void AnalyticsHandler::OnRemoteConfigsUpdated() {
    engine::Log::Info("GA:Remote configs loaded");
    OnAnalyticsConfigsLoaded_Event.Invoke();
}

void AnalyticsHandler::LogDesignEvent(std::string_view eventName) {
    Append({{"event", "design"}, {"name", eventName}});
}

// The level is stored as text, so level 3 appears as "3" and a reader of the log has to parse it.
void AnalyticsHandler::LogProgressionEvent(AnalyticsProgressionStatus status, int levelNo) {
    Append({{"event", "progression"},
            {"status", ToString(status)},
            {"progression", ProgressionName},
            {"level", std::to_string(levelNo)}});
}

void AnalyticsHandler::LogAdEvent(AnalyticsAdAction action, AnalyticsAdType type,
                                  std::string_view placement) {
    Append({{"event", "ad"},
            {"action", ToString(action)},
            {"adType", ToString(type)},
            {"network", adNetworkName},
            {"placement", placement}});
}

// The argument count picks the network: three arguments record adNetworkName, while a fourth, even
// false, records secondAdNetworkName and adds the noAdReady field.
void AnalyticsHandler::LogAdEvent(AnalyticsAdAction action, AnalyticsAdType type,
                                  std::string_view placement, bool noAdReady) {
    Append({{"event", "ad"},
            {"action", ToString(action)},
            {"adType", ToString(type)},
            {"network", secondAdNetworkName},
            {"placement", placement},
            {"noAdReady", noAdReady}});
}

// The amount is written exactly as passed, and the direction is carried by flowType. Spending 5
// coins is therefore Sink with 5, not a negative amount.
void AnalyticsHandler::LogResourceEvent(AnalyticsResourceFlowType flowType,
                                        std::string_view currency, float amount,
                                        std::string_view itemType, std::string_view itemId) {
    Append({{"event", "resource"},
            {"flowType", ToString(flowType)},
            {"currency", currency},
            {"amount", amount},
            {"itemType", itemType},
            {"itemId", itemId}});
}

// An amount of 99 stands for 0.99 USD and is written as the integer 99. A missing receipt or
// signature is passed as empty text and recorded as false, so the fields are the same for each
// purchase.
void AnalyticsHandler::LogBusinessEvent(int amount, std::string_view itemType,
                                        std::string_view itemId, std::string_view receipt,
                                        std::string_view signature) {
    Append({{"event", "business"},
            {"currency", "USD"},
            {"amount", amount},
            {"itemType", itemType},
            {"itemId", itemId},
            {"cartType", "InAPP"},
            {"hasReceipt", !receipt.empty()},
            {"hasSignature", !signature.empty()}});
}

void AnalyticsHandler::Log(std::string_view log) {
    engine::Log::Info(log);
}

}  // namespace game
