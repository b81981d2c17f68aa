#pragma once
// The diagnostic log: development messages, warnings and errors, echoed, the recent ones kept
// in memory.
#include <string>

#include "platform/history.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    Log();
    void Info(const std::string& message) { Write(LogLevel::Info, message); }
    void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
    void Error(const std::string& message) { Write(LogLevel::Error, message); }
    void Write(LogLevel level, const std::string& message);
    // The most recent entries, oldest first.
    const RecentHistory<LogEntry>& entries() const { return entries_; }
    // Whether a kept entry holds `fragment`.
    bool Contains(const std::string& fragment) const;
    // Echo to standard error: warnings and errors by default, every message when verbose.
    void SetEcho(bool echo, bool verbose = false) {
        echo_ = echo;
        verbose_ = verbose;
    }

private:
    static constexpr std::size_t kKeptEntries = 4096;
    // Room each kept entry has for its text from the start: longer lines are rare.
    static constexpr std::size_t kReservedLength = 63;
    RecentHistory<LogEntry> entries_{kKeptEntries};
    bool echo_ = true;
    bool verbose_ = false;
};

}  // namespace engine
