#include <iostream>

#include "platform/log.h"

namespace engine {

Log::Log() {
    // Every entry and its text storage made up front, so logging in play never allocates, not
    // even while the ring fills.
    entries_.Preallocate([](LogEntry& entry) { entry.message.reserve(kReservedLength); });
}

void Log::Write(LogLevel level, const std::string& message) {
    // `message` may be a kept entry: the slots never move, and the oldest one taking its own
    // text is left as it is.
    LogEntry& entry = entries_.PushSlot();
    entry.level = level;
    entry.message.assign(message);
    if (!echo_ || (level == LogLevel::Info && !verbose_)) return;
    const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
    std::cerr << prefix << message << '\n';
}

bool Log::Contains(const std::string& fragment) const {
    for (const auto& e : entries_)
        if (e.message.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
