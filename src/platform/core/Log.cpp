/*
 * Sends each message to every live LogCapture and then, if the settings allow, to a coloured
 * stderr logger. The Info, Warning and Error shortcuts all pass through Write, which also keeps
 * the error count. The shared state sits in function-local statics, built on first use, so logging
 * already works while other globals are being initialised.
 */
#include "platform/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>

namespace platform {
namespace {

std::vector<LogCapture*>& Captures() {
    static std::vector<LogCapture*> captures;
    return captures;
}

struct ConsoleState {
    bool enabled = true;
    LogLevel minimum = LogLevel::Info;
};

long& Errors() {
    static long errors = 0;
    return errors;
}

ConsoleState& Console() {
    static ConsoleState state;
    return state;
}

spdlog::logger& ConsoleLogger() {
    static std::shared_ptr<spdlog::logger> logger = [] {
        auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        auto made = std::make_shared<spdlog::logger>("tractorbeam", sink);
        made->set_pattern("[%^%l%$] %v");
        return made;
    }();
    return *logger;
}

}  // namespace

void Log::Info(std::string_view message) {
    Write(LogLevel::Info, message);
}
void Log::Warning(std::string_view message) {
    Write(LogLevel::Warning, message);
}
void Log::Error(std::string_view message) {
    Write(LogLevel::Error, message);
}

void Log::Write(LogLevel level, std::string_view message) {
    // Counting and capturing come before the console filter, so a silenced console changes neither
    // ErrorCount nor what captures hold.
    if (level == LogLevel::Error) ++Errors();
    for (LogCapture* capture : Captures()) {
        capture->entries_.push_back({level, std::string(message)});
    }
    const ConsoleState& console = Console();
    // The comparison relies on LogLevel being declared from least to most severe: a minimum of
    // Warning drops Info and keeps Error.
    if (!console.enabled || level < console.minimum) return;
    switch (level) {
        case LogLevel::Info:
            // The message is passed as an argument, not as the format string, so braces in it are
            // printed as they stand.
            ConsoleLogger().info("{}", message);
            break;
        case LogLevel::Warning:
            ConsoleLogger().warn("{}", message);
            break;
        case LogLevel::Error:
            ConsoleLogger().error("{}", message);
            break;
    }
}

void Log::SetConsoleLevel(LogLevel minimum) {
    Console().minimum = minimum;
}
void Log::SetConsoleEnabled(bool enabled) {
    Console().enabled = enabled;
}
long Log::ErrorCount() {
    return Errors();
}

LogCapture::LogCapture() {
    // The registry holds a plain pointer to this object, which the destructor must take out again
    // before the object is gone.
    Captures().push_back(this);
}

LogCapture::~LogCapture() {
    auto& captures = Captures();
    // Removal is by address, so captures may end in a different order from the one they began in.
    captures.erase(std::remove(captures.begin(), captures.end(), this), captures.end());
}

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& entry) {
        return entry.level == level && entry.message.find(text) != std::string::npos;
    });
}

int LogCapture::Count(LogLevel level) const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(),
                      [&](const LogEntry& entry) { return entry.level == level; }));
}

}  // namespace platform
