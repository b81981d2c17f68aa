/*
 * Reads the saved career through a short-lived headless engine and formats it as JSON for programs
 * or as text for people. Both forms show the strike rate to two decimals and the press timing to
 * tenths of a millisecond.
 */
#include "sim/career_sim.h"

#include <cmath>
#include <cstdio>
#include <sstream>

#include "engine/backends/headless/headless_app.h"
#include "sim/sim_app.h"

CareerRecord ReadCareer(const std::string& dataDir, bool echoLog) {
    engine::HeadlessApp app(SimConfig(dataDir, echoLog));
    return CareerRecord::Load(app.engine().files(), app.engine().log());
}

std::string CareerJson(const CareerRecord& r) {
    nlohmann::json j = r.ToJson();
    j.erase("version");
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.2f", r.StrikeRate());
    // Rounds by way of text yet stores a number: 133.333 becomes "133.33" and then 133.33.
    j["strikeRate"] = std::stod(rate);
    j.erase("pressOffsets");
    // -12.34 becomes -123.4, then -123, then -12.3. A missing value becomes null, so the key is
    // still there.
    auto tenths = [](std::optional<double> v) {
        return v ? nlohmann::json(std::round(*v * 10.0) / 10.0) : nlohmann::json();
    };
    // The count stands in for the list of offsets erased above.
    j["timedPresses"] = r.pressOffsets.size();
    j["meanOffsetMs"] = tenths(r.MeanOffset());
    j["offsetSpreadMs"] = tenths(r.OffsetSpread());
    return j.dump();
}

std::string CareerText(const CareerRecord& r) {
    std::ostringstream out;
    char rate[32];
    std::snprintf(rate, sizeof rate, "%.2f", r.StrikeRate());
    out << "Matches " << r.matches << "  Won " << r.wins << "\n";
    out << "Runs " << r.runs << "  Balls " << r.ballsFaced << "  Strike rate " << rate << "  Highest " << r.highestScore
        << "\n";
    out << "4s " << r.fours << "  6s " << r.sixes << "\n";
    out << "Challenges won " << r.challengesWon << "  Stars " << r.stars << "  Tournaments won " << r.tournamentsWon
        << "\n";
    // Without a mean the whole line is left out, where the JSON writes null.
    if (const std::optional<double> mean = r.MeanOffset()) {
        char timing[96];
        std::snprintf(timing, sizeof timing, "Timing %+.1f ms, spread %.1f ms, over the last %zu presses\n", *mean,
                      *r.OffsetSpread(), r.pressOffsets.size());
        out << timing;
    }
    out << "Last innings:";
    if (r.lastInnings.empty()) out << " none yet";
    // A won innings of 45 prints as "45*", so the star marks the win here.
    for (const CareerInnings& i : r.lastInnings) out << " " << i.runs << (i.won ? "*" : "");
    out << "\n";
    return out.str();
}
