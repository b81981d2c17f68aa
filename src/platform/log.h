#pragma once
// The diagnostic log: development messages, warnings and errors, kept in memory and echoed.
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    void Info(const std::string& message) { Write(LogLevel::Info, message); }
    void Warning(const std::string& message) { Write(LogLevel::Warning, message); }
    void Error(const std::string& message) { Write(LogLevel::Error, message); }
    void Write(LogLevel level, const std::string& message);
    const std::vector<LogEntry>& entries() const { return entries_; }
    bool Contains(const std::string& fragment) const;
    // Echo to standard error: warnings and errors by default, every message when verbose.
    void SetEcho(bool echo, bool verbose = false) {
        echo_ = echo;
        verbose_ = verbose;
    }

private:
    std::vector<LogEntry> entries_;
    bool echo_ = true;
    bool verbose_ = false;
};

}  // namespace engine
