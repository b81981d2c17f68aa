/*
 * Adds innings and presses to the career record, derives timing figures from the presses, and
 * converts the whole to and from JSON. Load passes FromJson to LoadJsonSave as the test of a
 * stored object, then runs it again on the accepted object to get the record. The keys ToJson
 * writes must match those FromJson looks up, because a missing count or innings list makes it
 * refuse the whole record.
 */
#include "modes/career_record.h"

#include <algorithm>
#include <cmath>

#include "modes/json_save_file.h"
#include "platform/files.h"
#include "platform/log.h"

void CareerRecord::AddInnings(const CareerInnings& innings, int innFours, int innSixes) {
    ++matches;
    if (innings.won) ++wins;
    runs += innings.runs;
    ballsFaced += innings.balls;
    fours += innFours;
    sixes += innSixes;
    highestScore = std::max(highestScore, innings.runs);
    // The newest innings goes in before the trim, so a 21st pushes out the first. The totals above
    // still include the dropped one and cannot be rebuilt from this list.
    lastInnings.push_back(innings);
    while (lastInnings.size() > kChartInnings) lastInnings.pop_front();
}

// Offsets must be finite: JSON has no form for NaN or infinity, so one would be written as null,
// and FromJson refuses a record holding that.
void CareerRecord::AddPress(double offsetMs) {
    pressOffsets.push_back(offsetMs);
    while (pressOffsets.size() > kTimedPresses) pressOffsets.pop_front();
}

std::optional<double> CareerRecord::MeanOffset() const {
    if (pressOffsets.empty()) return std::nullopt;
    double sum = 0.0;
    for (double o : pressOffsets) sum += o;
    return sum / static_cast<double>(pressOffsets.size());
}

std::optional<double> CareerRecord::OffsetSpread() const {
    const std::optional<double> mean = MeanOffset();
    if (!mean) return std::nullopt;
    double squares = 0.0;
    for (double o : pressOffsets) squares += (o - *mean) * (o - *mean);
    // Divides by the count itself, so a single press has spread 0. Offsets -10 and 30 have mean 10
    // and squares 400 + 400; half of that is 400, and its root 20.
    return std::sqrt(squares / static_cast<double>(pressOffsets.size()));
}

nlohmann::json CareerRecord::ToJson() const {
    nlohmann::ordered_json j;
    j["version"] = 1;
    j["matches"] = matches;
    j["wins"] = wins;
    j["runs"] = runs;
    j["ballsFaced"] = ballsFaced;
    j["fours"] = fours;
    j["sixes"] = sixes;
    j["highestScore"] = highestScore;
    j["challengesWon"] = challengesWon;
    j["stars"] = stars;
    j["tournamentsWon"] = tournamentsWon;
    nlohmann::ordered_json innings = nlohmann::ordered_json::array();
    for (const CareerInnings& i : lastInnings) innings.push_back({{"runs", i.runs}, {"balls", i.balls}, {"won", i.won}});
    j["lastInnings"] = innings;
    j["pressOffsets"] = pressOffsets;
    // Goes through text to turn the ordered object into the plain json type, whose objects sort
    // their keys by name.
    return nlohmann::json::parse(j.dump());
}

std::optional<CareerRecord> CareerRecord::FromJson(const nlohmann::json& j) {
    CareerRecord r;
    struct Field {
        const char* key;
        int* to;
    } fields[] = {{"matches", &r.matches},         {"wins", &r.wins},       {"runs", &r.runs},
                  {"ballsFaced", &r.ballsFaced},   {"fours", &r.fours},     {"sixes", &r.sixes},
                  {"highestScore", &r.highestScore}, {"challengesWon", &r.challengesWon},
                  {"stars", &r.stars},             {"tournamentsWon", &r.tournamentsWon}};
    for (const Field& f : fields) {
        std::optional<int> v = CountField(j, f.key);
        if (!v) return std::nullopt;
        *f.to = *v;
    }
    if (r.wins > r.matches) return std::nullopt;
    auto innings = j.find("lastInnings");
    if (innings == j.end() || !innings->is_array()) return std::nullopt;
    for (const nlohmann::json& i : *innings) {
        if (!i.is_object()) return std::nullopt;
        std::optional<int> runs = CountField(i, "runs"), balls = CountField(i, "balls");
        auto won = i.find("won");
        if (!runs || !balls || won == i.end() || !won->is_boolean()) return std::nullopt;
        r.lastInnings.push_back({*runs, *balls, won->get<bool>()});
    }
    while (r.lastInnings.size() > kChartInnings) r.lastInnings.pop_front();
    // Absent from records written before presses were timed.
    auto offsets = j.find("pressOffsets");
    if (offsets != j.end()) {
        if (!offsets->is_array()) return std::nullopt;
        for (const nlohmann::json& o : *offsets) {
            if (!o.is_number() || !std::isfinite(o.get<double>())) return std::nullopt;
            // AddPress trims as it goes, so an overlong list keeps its last 100 entries instead of
            // being refused.
            r.AddPress(o.get<double>());
        }
    }
    return r;
}

std::string CareerRecord::Path(const engine::Files& files) { return files.dataPath() + kFileName; }

CareerRecord CareerRecord::Load(const engine::Files& files, engine::Log& log) {
    std::optional<nlohmann::json> j =
        LoadJsonSave(files, Path(files), "career", log, [](const nlohmann::json& j) { return FromJson(j).has_value(); });
    // FromJson has a value here because the lambda accepted this same object.
    return j ? *FromJson(*j) : CareerRecord{};
}
