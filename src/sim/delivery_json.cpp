/*
 * Turns the simulated deliveries into a JSON array in playing order, writing a missing value as
 * null so that each object carries the same keys.
 */
#include "sim/delivery_json.h"

#include <cmath>

namespace {
// Milliseconds to a tenth, so the output does not depend on float noise.
double Tenths(double ms) { return std::round(ms * 10.0) / 10.0; }
}  // namespace

nlohmann::ordered_json DeliveriesJson(const std::vector<SimDelivery>& deliveries) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const SimDelivery& d : deliveries) {
        nlohmann::ordered_json e;
        e["zone"] = d.zone;
        e["runs"] = d.runs;
        e["out"] = d.out;
        e["timeScale"] = d.timeScale;
        // A default-made ordered_json is null. A time of 123.46 ms becomes 1234.6, rounds to 1235
        // and prints as 123.5.
        e["pressMs"] = d.pressMs ? nlohmann::ordered_json(Tenths(*d.pressMs)) : nlohmann::ordered_json();
        e["aim"] = d.aim;
        nlohmann::ordered_json entries = nlohmann::ordered_json::array();
        // As `entries` is already an array, the pair goes in as a two-element array, tag first.
        for (auto& [tag, ms] : d.zoneEntries) entries.push_back({tag, Tenths(ms)});
        e["zoneEntries"] = entries;
        e["offsetMs"] = d.offsetMs ? nlohmann::ordered_json(Tenths(*d.offsetMs)) : nlohmann::ordered_json();
        e["because"] = d.because.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(d.because);
        list.push_back(e);
    }
    return list;
}
