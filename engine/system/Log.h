// The engine's log: three levels, written through spdlog, with extra sinks that
// tests attach to capture the lines they assert on.
#pragma once

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Text name of a level: "info", "warning", "error".
std::string_view ToString(LogLevel level);

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Receives every line after it is formatted. Sinks are called on the thread that
/// logs; the engine logs from its one main thread.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view text) = 0;
};

namespace Log {
void Write(LogLevel level, std::string_view text);
inline void Info(std::string_view text) { Write(LogLevel::Info, text); }
inline void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
inline void Error(std::string_view text) { Write(LogLevel::Error, text); }

template <class... Args>
void Info(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Warning(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
}
template <class... Args>
void Error(fmt::format_string<Args...> f, Args&&... args) {
    Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
}

void AddSink(ILogSink* sink);
void RemoveSink(ILogSink* sink);
/// Lines below this level are dropped before reaching the console (sinks still see them).
void SetConsoleLevel(LogLevel level);
/// Silences the console entirely (sinks still see every line); tests use it to keep output short.
void SetConsoleEnabled(bool enabled);
}  // namespace Log

/// While alive, keeps a flood of like lines (one or more per row of a large file, say) out
/// of the log: the lines of the first `keep` units of work that log anything get through,
/// later units' lines are counted instead, and at the end one line at the highest level held
/// back says "WHAT: ... and N more like it". Call NextUnit() before each unit. Sinks added
/// while the limit is alive still hear every line (a check capturing one unit's reasons).
class LogRepeatLimit {
public:
    LogRepeatLimit(std::size_t keep, std::string what);
    ~LogRepeatLimit();
    LogRepeatLimit(const LogRepeatLimit&) = delete;
    LogRepeatLimit& operator=(const LogRepeatLimit&) = delete;

    void NextUnit();
    /// Lines counted instead of logged so far.
    std::size_t HeldBack() const { return heldBack_; }

private:
    friend void Log::Write(LogLevel level, std::string_view text);
    bool HoldBack(LogLevel level);

    std::size_t keep_;
    std::string what_;
    LogRepeatLimit* outer_;
    std::size_t firstSink_;
    std::size_t loggingUnits_ = 0;
    std::size_t heldBack_ = 0;
    LogLevel heldBackLevel_ = LogLevel::Info;
    bool unitLogged_ = false;
    bool unitHeld_ = false;
};

/// "439,812": digits grouped by three, for counts in messages.
std::string GroupThousands(std::size_t n);

/// Collects lines while alive; the usual way a test checks what was logged.
class LogCapture : public ILogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view text) override;

    const std::vector<LogLine>& Lines() const { return lines_; }
    /// True when some line at `level` contains `fragment`.
    bool Contains(LogLevel level, std::string_view fragment) const;
    /// How many lines at `level` contain `fragment`.
    int Count(LogLevel level, std::string_view fragment) const;
    void Clear() { lines_.clear(); }

private:
    std::vector<LogLine> lines_;
};

}  // namespace engine
