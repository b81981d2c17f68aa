/*
 * Plays a knock-out bracket on plain roster numbers, with its shape held in constant tables. Draw
 * seats the sides and fixes the first match's seed; after that each RecordPlayerMatch sends the
 * winner on, tosses the other matches that are due and chooses the next seed. Tosses and match
 * seeds are worked out from the run's own seed, the match index and a third number, so they don't
 * depend on when they are made. FromJson accepts only a state from which play can go on or which
 * has ended.
 */
#include "modes/tournament_run.h"

#include <algorithm>

#include "modes/json_save_file.h"
#include "modes/match_code.h"
#include "modes/quick_match_manager.h"
#include "modes/tournament.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/random.h"

namespace {

constexpr int kMatches = 5;
constexpr int kFinal = 0;
constexpr int kFirstSeat = 4;
// Match 4 leads to 1 and match 1 to the final. No match leads to semi-final 2, so both its sides
// must come from the draw.
constexpr int kNextOf[kMatches] = {-1, 0, 0, 1, 1};
constexpr int kRoundOf[kMatches] = {3, 2, 2, 1, 1};
// Seeds tried for a player's match before giving up; about one in 21 fits, so this never runs out.
constexpr unsigned kSeedTries = 1u << 20;

// Unsigned arithmetic wraps, which the mixing relies on. Adding 1 to `b` and `c` keeps match 0 and
// try 0 from dropping out of the sum. DecideOthers passes 0xC0FFEE (12648430) as `c`, above the
// 1048576 seed tries, so a toss never shares its inputs with a try.
std::uint64_t Mix(std::uint64_t a, std::uint64_t b, std::uint64_t c) {
    std::uint64_t z = a * 0x9E3779B97F4A7C15ull ^ (b + 1) * 0xC2B2AE3D27D4EB4Full ^ (c + 1) * 0x165667B19E3779F9ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// FromJson accepts exactly these words; changing one makes existing saves unreadable.
const char* StatusName(TournamentRun::Status s) {
    switch (s) {
        case TournamentRun::Status::Playing: return "playing";
        case TournamentRun::Status::Lost: return "lost";
        case TournamentRun::Status::Crowned: return "crowned";
    }
    return "playing";
}

}  // namespace

TournamentRun TournamentRun::Draw(unsigned seed, int side) {
    TournamentRun run;
    run.seed = seed;
    run.side = side;
    engine::Random random(seed);
    Tournament bracket(TournamentMode::FiveAndSixInSameMatch, random);
    for (int i = 0; i < kMatches; ++i) {
        TournamentMatch m;
        // The sides point into this bracket's own roster, so the distance from its first element
        // is the roster position. The number stays valid after the bracket is gone.
        for (const Team* t : bracket.matches[static_cast<std::size_t>(i)]->teams)
            m.teams.push_back(static_cast<int>(t - bracket.db.teams.data()));
        m.next = kNextOf[i];
        m.round = kRoundOf[i];
        run.matches.push_back(m);
    }
    // The player's side takes the first seat; drawn elsewhere, it changes places with that seat's side.
    int& firstSeat = run.matches[kFirstSeat].teams[0];
    // With side 5 and side 2 in the first seat, the seat holding 5 becomes 2, and only then does
    // the first seat become 5. If no seat holds the player's side, the loop changes nothing and
    // side 2 leaves the bracket.
    for (TournamentMatch& m : run.matches)
        for (int& t : m.teams)
            if (t == side) t = firstSeat;
    firstSeat = side;
    run.matches[kFirstSeat].player = true;
    run.ChooseSeed(kFirstSeat);
    return run;
}

// The ranges don't overlap, so each round asks for more than the last. FromJson refuses targets
// above 95, so a higher top here needs a higher limit there.
std::pair<int, int> TournamentRun::TargetsOfRound(int round) {
    if (round <= 1) return {40, 55};
    if (round == 2) return {60, 75};
    return {80, 95};
}

const char* TournamentRun::RoundName(int round) {
    if (round <= 1) return "Round 1";
    if (round == 2) return "Semi-finals";
    return "Final";
}

// Meant for matches that hold the player's side: in another match it would just return the first
// side.
int TournamentRun::OpponentIn(int index) const {
    const TournamentMatch& m = matches[static_cast<std::size_t>(index)];
    for (int t : m.teams)
        if (t != side) return t;
    return -1;
}

std::string TournamentRun::CodeOf(int index) const {
    return MatchCode{matches[static_cast<std::size_t>(index)].seed, side}.Text();
}

// Tries candidate seeds in a fixed order and keeps the first whose quick-match draw fits. The
// opponent must be known, since it indexes the roster. In a semi-final against side 3, a draw of
// side 3 with target 58 is passed over, and one with 60 to 75 is kept.
void TournamentRun::ChooseSeed(int index) {
    TournamentMatch& m = matches[static_cast<std::size_t>(index)];
    const TeamDb db;
    const int opponent = OpponentIn(index);
    const auto [low, high] = TargetsOfRound(m.round);
    for (unsigned k = 0; k < kSeedTries; ++k) {
        const unsigned candidate = static_cast<unsigned>(Mix(seed, static_cast<std::uint64_t>(index), k));
        engine::Random random(candidate);
        const Team* bowler = nullptr;
        int target = 0;
        // Each candidate gets a fresh generator and the quick match's own draw, so the seed alone
        // is enough to repeat the result. Changing how that draw uses its random numbers would
        // break the seeds already saved.
        QuickMatchManager::DrawOpponentAndTarget(random, db, db.teams[static_cast<std::size_t>(side)], bowler, target);
        // Sides are compared by address, which works only because the draw was given this same
        // `db`.
        if (bowler == &db.teams[static_cast<std::size_t>(opponent)] && target >= low && target <= high) {
            m.seed = candidate;
            m.target = target;
            return;
        }
    }
}

// In a run made by Draw at most one match qualifies, because the next is marked as the player's
// only after the last has a winner.
int TournamentRun::NextPlayerMatch() const {
    if (status != Status::Playing) return -1;
    for (int i = 0; i < kMatches; ++i) {
        const TournamentMatch& m = matches[static_cast<std::size_t>(i)];
        if (m.player && m.winner < 0) return i;
    }
    return -1;
}

// Call once per match, after its winner is set; a second call would seat the same side twice.
void TournamentRun::MoveOn(int index) {
    const TournamentMatch& m = matches[static_cast<std::size_t>(index)];
    if (m.next >= 0) matches[static_cast<std::size_t>(m.next)].teams.push_back(m.winner);
}

// Rounds go in ascending order because a later match has its two sides only once the earlier ones
// have sent their winners on. Counting down within a round also settles the order in which winners
// are seated.
void TournamentRun::DecideOthers(int upToRound) {
    const TeamDb db;
    for (int round = 1; round <= upToRound; ++round)
        for (int i = kMatches - 1; i >= 0; --i) {
            TournamentMatch& m = matches[static_cast<std::size_t>(i)];
            // Decided matches are skipped, so repeated calls don't toss again, and the player's
            // matches are left to RecordPlayerMatch. After a first-round loss semi-final 1 was
            // never marked as the player's, so it is tossed too.
            if (m.round != round || m.winner >= 0 || m.teams.size() != 2 || m.player) continue;
            // The bracket's own rule, on a toss of this match's own, so a resumed run decides alike.
            engine::Random toss(Mix(seed, static_cast<std::uint64_t>(i), 0xC0FFEE));
            Match match(nullptr);
            for (int t : m.teams) match.teams.push_back(&db.teams[static_cast<std::size_t>(t)]);
            // Exactly two sides were seated, so there is a winner, and it points into `db`.
            m.winner = static_cast<int>(match.ChooseWinner(toss) - db.teams.data());
            MoveOn(i);
        }
}

// `index` should be what NextPlayerMatch returned. The winner moves on before the others are
// decided, so the next match already holds the player's side when its opponent arrives.
void TournamentRun::RecordPlayerMatch(int index, int total, bool won) {
    TournamentMatch& m = matches[static_cast<std::size_t>(index)];
    m.total = total;
    m.winner = won ? side : OpponentIn(index);
    MoveOn(index);
    if (!won || index == kFinal) {
        status = won ? Status::Crowned : Status::Lost;
        // The rest of the bracket is still decided, so its screen shows who went through.
        DecideOthers(kRoundOf[kFinal]);
        return;
    }
    // Winning match 4 leads to match 1 in round 2, so round 1 is decided and match 3 supplies the
    // opponent. Winning match 1 leads to the final, and deciding up to round 2 tosses semi-final
    // 2.
    const int next = m.next;
    matches[static_cast<std::size_t>(next)].player = true;
    // The rounds before the next match are played out, which gives the player's opponent.
    DecideOthers(kRoundOf[next] - 1);
    // Without a second side OpponentIn gives -1, which ChooseSeed would use as a roster position.
    if (matches[static_cast<std::size_t>(next)].teams.size() == 2) ChooseSeed(next);
}

// `next` and `round` are left out because FromJson refills them from the tables.
nlohmann::json TournamentRun::ToJson() const {
    nlohmann::json j;
    j["version"] = 1;
    j["seed"] = seed;
    j["side"] = side;
    j["status"] = StatusName(status);
    nlohmann::json list = nlohmann::json::array();
    for (const TournamentMatch& m : matches)
        list.push_back({{"teams", m.teams},
                        {"winner", m.winner},
                        {"player", m.player},
                        {"seed", m.seed},
                        {"target", m.target},
                        {"total", m.total}});
    j["matches"] = list;
    return j;
}

std::optional<TournamentRun> TournamentRun::FromJson(const nlohmann::json& j) {
    TournamentRun run;
    auto seedIt = j.find("seed");
    auto statusIt = j.find("status");
    auto listIt = j.find("matches");
    std::optional<int> side = CountField(j, "side", 7);
    // The type tests come before the reads they guard, as reading a string as a number would
    // throw.
    if (seedIt == j.end() || !seedIt->is_number_unsigned() || seedIt->get<std::uint64_t>() > 0xFFFFFFFFull || !side ||
        statusIt == j.end() || !statusIt->is_string() || listIt == j.end() || !listIt->is_array() ||
        listIt->size() != kMatches)
        return std::nullopt;
    run.seed = seedIt->get<unsigned>();
    run.side = *side;
    const std::string status = statusIt->get<std::string>();
    if (status == "playing") run.status = Status::Playing;
    else if (status == "lost") run.status = Status::Lost;
    else if (status == "crowned") run.status = Status::Crowned;
    else return std::nullopt;
    for (int i = 0; i < kMatches; ++i) {
        const nlohmann::json& e = (*listIt)[static_cast<std::size_t>(i)];
        if (!e.is_object()) return std::nullopt;
        TournamentMatch m;
        m.next = kNextOf[i];
        m.round = kRoundOf[i];
        auto teams = e.find("teams");
        auto winner = e.find("winner");
        auto player = e.find("player");
        auto mseed = e.find("seed");
        auto total = e.find("total");
        std::optional<int> target = CountField(e, "target", 95);
        if (teams == e.end() || !teams->is_array() || teams->size() > 2 || winner == e.end() ||
            !winner->is_number_integer() || player == e.end() || !player->is_boolean() || mseed == e.end() ||
            !mseed->is_number_unsigned() || mseed->get<std::uint64_t>() > 0xFFFFFFFFull || total == e.end() ||
            !total->is_number_integer() || !target)
            return std::nullopt;
        for (const nlohmann::json& t : *teams) {
            if (!t.is_number_integer() || t.get<int>() < 0 || t.get<int>() > 7) return std::nullopt;
            m.teams.push_back(t.get<int>());
        }
        m.winner = winner->get<int>();
        // A winner must be one of the match's own sides, or -1 while undecided.
        if (m.winner != -1 && std::find(m.teams.begin(), m.teams.end(), m.winner) == m.teams.end()) return std::nullopt;
        m.player = player->get<bool>();
        m.seed = mseed->get<unsigned>();
        m.target = *target;
        m.total = total->get<int>();
        run.matches.push_back(m);
    }
    // The player sits in the first seat, and a run still being played has a match for the player.
    const std::vector<int>& first = run.matches[kFirstSeat].teams;
    if (first.empty() || first[0] != run.side) return std::nullopt;
    if (run.status == Status::Playing) {
        const int next = run.NextPlayerMatch();
        // Target 0 means no seed was ever chosen, as the lowest real target is 40.
        if (next < 0 || run.OpponentIn(next) < 0 || run.matches[static_cast<std::size_t>(next)].target == 0)
            return std::nullopt;
    }
    return run;
}

std::string TournamentRun::Path(const engine::Files& files) { return files.dataPath() + kFileName; }

// FromJson runs first as the loader's check, so valid JSON that isn't a possible run is refused
// too, then again to build the result.
std::optional<TournamentRun> TournamentRun::Load(const engine::Files& files, engine::Log& log) {
    std::optional<nlohmann::json> j = LoadJsonSave(files, Path(files), "tournament", log,
                                                   [](const nlohmann::json& j) { return FromJson(j).has_value(); });
    if (!j) return std::nullopt;
    return FromJson(*j);
}

bool TournamentRun::Save(const engine::Files& files, engine::Log& log) const {
    return WriteJsonSave(files, Path(files), ToJson(), "tournament", log);
}
