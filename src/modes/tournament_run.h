#pragma once
// A tournament the player plays through: the knock-out bracket of six roster sides, with the
// player's side in the first seat, so it plays a first-round match, a semi-final and the final.
// Each of its matches is a quick match on a seed chosen so that the quick match's own draw gives
// the bracket's opponent and a target that rises by round: the match's code replays it as a quick
// match. The other matches are decided by the bracket's rule, a coin toss between their two sides.
// The run is saved whole after every match in "tournament.json", so it resumes after a restart.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "modes/team_db.h"

namespace engine {
class Files;
class Log;
}  // namespace engine

struct TournamentMatch {
    // Roster positions of the sides, in the order they were placed; at most two.
    std::vector<int> teams;
    // Roster position of the winner; -1 until decided.
    int winner = -1;
    // Index of the match the winner goes on to; -1 for the final.
    int next = -1;
    // 1 the first round, 2 the semi-finals, 3 the final.
    int round = 1;
    // The player's own match: its seed, target and innings, once chosen or played.
    bool player = false;
    unsigned seed = 0;
    int target = 0;
    int total = -1;
};

class TournamentRun {
public:
    static constexpr const char* kFileName = "tournament.json";
    enum class Status { Playing, Lost, Crowned };

    // A new draw from `seed`, with the player batting as roster side `side`.
    static TournamentRun Draw(unsigned seed, int side);

    unsigned seed = 0;
    int side = 0;
    Status status = Status::Playing;
    // In the bracket model's order: 0 the final, 1 and 2 the semi-finals, 3 and 4 the first round.
    std::vector<TournamentMatch> matches;

    // The player's next match (its opponent and seed fixed), or -1 when the run is over.
    int NextPlayerMatch() const;
    // The player's match `index` was played: `total` runs, won or lost. Decides by the bracket's
    // rule every other match up to the next the player plays (all of them when the run is over).
    void RecordPlayerMatch(int index, int total, bool won);
    // The opponent in a player's match, -1 before it is known.
    int OpponentIn(int index) const;
    // The match code of a player's match.
    std::string CodeOf(int index) const;

    static const char* RoundName(int round);
    // The lowest and highest target of a round.
    static std::pair<int, int> TargetsOfRound(int round);

    nlohmann::json ToJson() const;
    static std::optional<TournamentRun> FromJson(const nlohmann::json& j);
    static std::string Path(const engine::Files& files);
    // The saved run; nothing when there is none or it was damaged (then kept aside and logged).
    static std::optional<TournamentRun> Load(const engine::Files& files, engine::Log& log);
    // Replaces the saved run at once through the atomic writer; false (logged) on failure.
    bool Save(const engine::Files& files, engine::Log& log) const;

private:
    // Fixes the seed and target of a player's match whose opponent is known.
    void ChooseSeed(int index);
    void DecideOthers(int upToRound);
    void MoveOn(int index);
};
