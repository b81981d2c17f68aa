#include <iostream>

#include "platform/log.h"

namespace engine {

void Log::Write(LogLevel level, const std::string& message) {
    // Once the ring is full the oldest entry's storage takes the message, so logging in play
    // does not allocate. Before that a copy is made first: `message` may be a kept entry.
    if (entries_.size() < entries_.capacity()) {
        entries_.push_back({level, message});
    } else {
        LogEntry& entry = entries_.PushSlot();
        entry.level = level;
        entry.message.assign(message);
    }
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
