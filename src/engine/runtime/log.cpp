#include <iostream>

#include "platform/log.h"

namespace engine {

void Log::Write(LogLevel level, const std::string& message) {
    entries_.push_back({level, message});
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
