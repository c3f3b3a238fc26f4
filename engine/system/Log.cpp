/*
 * Passes each line to the console and to the attached sinks, all through Log::Write and one shared
 * state. The console has its own switch and minimum level, which the sinks ignore. A live
 * LogRepeatLimit is asked first and may hold a line back from the console and from the sinks that
 * were there before it. Limits nest as a stack through the shared state, so they must end in the
 * reverse order of their creation.
 */
#include "engine/system/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace engine {

namespace {
struct LogState {
    std::vector<ILogSink*> sinks;
    LogLevel consoleLevel = LogLevel::Info;
    bool consoleEnabled = true;
    LogRepeatLimit* limit = nullptr;
};
LogState& State() {
    static LogState state;
    return state;
}
// Logs go to stderr so a tool's or the headless runner's stdout carries only its output.
spdlog::logger& Console() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto l = spdlog::stderr_color_st("magpie");
        l->set_pattern("[%H:%M:%S.%e] [%l] %v");
        return l;
    }();
    return *logger;
}
spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return spdlog::level::info;
        case LogLevel::Warning: return spdlog::level::warn;
        case LogLevel::Error: return spdlog::level::err;
    }
    return spdlog::level::info;
}
}  // namespace

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

namespace Log {
void Write(LogLevel level, std::string_view text) {
    auto& state = State();
    std::size_t firstSink = 0;
    // HoldBack counts as well as answers, so it must run exactly once per line. It comes before
    // the console checks, so lines the console would drop still use up the limit.
    if (state.limit != nullptr && state.limit->HoldBack(level)) {
        // Only sinks added inside the limit's scope (a check capturing one unit's lines) hear it.
        firstSink = state.limit->firstSink_;
    } else if (state.consoleEnabled && level >= state.consoleLevel) {
        Console().log(ToSpd(level), "{}", text);
    }
    for (std::size_t i = firstSink; i < state.sinks.size(); ++i) state.sinks[i]->Write(level, text);
}
void AddSink(ILogSink* sink) { State().sinks.push_back(sink); }
void RemoveSink(ILogSink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}
void SetConsoleLevel(LogLevel level) { State().consoleLevel = level; }
void SetConsoleEnabled(bool enabled) { State().consoleEnabled = enabled; }
}  // namespace Log

// Remembers the enclosing limit and how many sinks exist now; sinks added later sit at or after
// that index and still hear held-back lines.
LogRepeatLimit::LogRepeatLimit(std::size_t keep, std::string what)
    : keep_(keep), what_(std::move(what)), outer_(State().limit), firstSink_(State().sinks.size()) {
    State().limit = this;
}

LogRepeatLimit::~LogRepeatLimit() {
    // The outer limit is put back before the summary is written, or this limit would hold back its
    // own summary. The outer one may still do so.
    State().limit = outer_;
    if (heldBack_ > 0) {
        Log::Write(heldBackLevel_,
                   fmt::format("{}: ... and {} more like it", what_, GroupThousands(heldBack_)));
    }
}

void LogRepeatLimit::NextUnit() {
    unitLogged_ = false;
    unitHeld_ = false;
}

// The first line of a unit decides for the whole unit. With keep 2, the first two units that log
// pass in full and the third is held; units that log nothing are not counted.
bool LogRepeatLimit::HoldBack(LogLevel level) {
    if (!unitLogged_) {
        unitLogged_ = true;
        unitHeld_ = ++loggingUnits_ > keep_;
    }
    if (!unitHeld_) return false;
    ++heldBack_;
    heldBackLevel_ = std::max(heldBackLevel_, level);
    return true;
}

std::string GroupThousands(std::size_t n) {
    std::string digits = std::to_string(n);
    // Works from the right so earlier positions stay valid: "1234567" becomes "1234,567" at i = 7,
    // then "1,234,567" at i = 4.
    for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
    return digits;
}

LogCapture::LogCapture() { Log::AddSink(this); }
LogCapture::~LogCapture() { Log::RemoveSink(this); }

void LogCapture::Write(LogLevel level, std::string_view text) {
    lines_.push_back({level, std::string(text)});
}

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
    return Count(level, fragment) > 0;
}

int LogCapture::Count(LogLevel level, std::string_view fragment) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const LogLine& l) {
        return l.level == level && l.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
