#pragma once
// A 64-bit value in the preference store, as two int entries holding its halves:
// key + "_lowBits" and key + "_highBits", each a signed int with the same bits.
#include <cstdint>
#include <string>

#include "platform/prefs.h"

namespace long_pref {

inline std::int64_t Get(const engine::Prefs& prefs, const std::string& key) {
    auto low = static_cast<std::uint32_t>(prefs.GetInt(key + "_lowBits", 0));
    auto high = static_cast<std::uint32_t>(prefs.GetInt(key + "_highBits", 0));
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(high) << 32) | low);
}

inline void Set(engine::Prefs& prefs, const std::string& key, std::int64_t value) {
    auto bits = static_cast<std::uint64_t>(value);
    prefs.SetInt(key + "_lowBits", static_cast<std::int32_t>(static_cast<std::uint32_t>(bits & 0xffffffffu)));
    prefs.SetInt(key + "_highBits", static_cast<std::int32_t>(static_cast<std::uint32_t>(bits >> 32)));
}

}  // namespace long_pref
