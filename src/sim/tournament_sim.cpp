/*
 * Takes a tournament from a saved or newly drawn bracket to its end, running one headless quick
 * match for each match the player has to play. The run exists twice: in memory as `out.run`, and
 * on disk, where the match itself records its result. After each match the same result is entered
 * in memory and the two copies are compared, so a lost or different save stops the run with an
 * error. The JSON and text writers then describe the result, looking up team names by index.
 */
#include "sim/tournament_sim.h"

#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/backends/headless/headless_app.h"
#include "modes/match_code.h"
#include "modes/team_db.h"
#include "platform/log.h"
#include "sim/sim_app.h"

namespace {

const char* StatusWord(TournamentRun::Status s) {
    return s == TournamentRun::Status::Crowned ? "crowned" : s == TournamentRun::Status::Lost ? "lost" : "playing";
}

}  // namespace

std::optional<TournamentResult> RunTournament(const TournamentOptions& options, std::string& error) {
    const TeamDb db;
    // Checked even when a saved run is resumed, though that run keeps its own side and ignores
    // this one. An empty name gets the same error as an unknown one.
    const Team* side = options.team.empty() ? nullptr : db.FindContaining(options.team);
    if (!side) {
        error = "no team is named like \"" + options.team + "\"";
        return std::nullopt;
    }
    // The parsed bot is dropped: this only stops a bad style before a bracket is drawn and saved.
    if (!Bot::Parse(options.bot, 1, error)) return std::nullopt;

    TournamentResult out;
    std::optional<TournamentRun> saved;
    {
        // This app lives only for the block, so it is gone before RunQuickMatch starts on the same
        // data directory.
        engine::HeadlessApp app(SimConfig(options.dataDir, options.echoLog));
        saved = TournamentRun::Load(app.engine().files(), app.engine().log());
        // A saved run that is already crowned or lost is not resumed; the new draw is saved in its
        // place.
        if (saved && saved->status == TournamentRun::Status::Playing) {
            out.run = *saved;
            out.resumed = true;
            if (options.echoLog)
                app.engine().log().Info("tournament: resuming the one started with " +
                                        db.teams[static_cast<std::size_t>(saved->side)].teamName + " (seed " +
                                        std::to_string(saved->seed) + ")");
        } else {
            // The run stores its side as an index into `db.teams`, taken here by pointer
            // subtraction: a pointer to the third team gives 2. This needs `side` to point into
            // that vector.
            out.run = TournamentRun::Draw(options.seed ? *options.seed : ClockMatchSeed(),
                                          static_cast<int>(side - db.teams.data()));
            // Saved before the first match, because RunQuickMatch is given only an index into the
            // saved bracket.
            if (!out.run.Save(app.engine().files(), app.engine().log())) {
                error = "the tournament could not be saved in the data directory";
                return std::nullopt;
            }
        }
    }
    const std::string& batting = db.teams[static_cast<std::size_t>(out.run.side)].teamName;
    // The next match is asked for again on each pass, since RecordPlayerMatch has changed the run
    // by then; a negative index ends the loop.
    for (int index; (index = out.run.NextPlayerMatch()) >= 0;) {
        const TournamentMatch& m = out.run.matches[static_cast<std::size_t>(index)];
        QuickMatchOptions quick;
        quick.team = batting;
        // The seed comes from the bracket, so the match should draw the opponent and target the
        // bracket holds; both are compared below before the result is entered.
        quick.seed = m.seed;
        quick.bot = options.bot;
        quick.dataDir = options.dataDir;
        quick.echoLog = options.echoLog;
        quick.tournamentMatch = index;
        std::optional<QuickMatchResult> r = RunQuickMatch(quick, error);
        if (!r) return std::nullopt;
        const std::string& opponent = db.teams[static_cast<std::size_t>(out.run.OpponentIn(index))].teamName;
        if (r->opponent != opponent || r->target != m.target) {
            error = "match " + out.run.CodeOf(index) + " drew " + r->opponent + " chasing " +
                    std::to_string(r->target) + ", not the bracket's " + opponent + " chasing " +
                    std::to_string(m.target);
            return std::nullopt;
        }
        out.played.push_back({index, out.run.CodeOf(index), *r});
        // The match scene recorded the result in the saved run, as the game does.
        out.run.RecordPlayerMatch(index, r->total, r->won);
        // A fresh app loads the run from the data directory, so the comparison sees what was
        // stored and not what is in memory.
        engine::HeadlessApp app(SimConfig(options.dataDir, options.echoLog));
        std::optional<TournamentRun> stored = TournamentRun::Load(app.engine().files(), app.engine().log());
        // Comparing the whole JSON catches a change anywhere in the written run, not just in this
        // match's result.
        if (!stored || stored->ToJson() != out.run.ToJson()) {
            error = "the match " + out.run.CodeOf(index) + " did not record its result in the saved tournament";
            return std::nullopt;
        }
        if (options.afterMatch) options.afterMatch(out.run);
    }
    return out;
}

std::string TournamentJson(const TournamentResult& r) {
    const TeamDb db;
    // A negative index stands for a team not known yet and becomes an empty string, so the
    // "winner" key is present even for an undecided match.
    auto name = [&](int t) { return t < 0 ? std::string() : db.teams[static_cast<std::size_t>(t)].teamName; };
    nlohmann::ordered_json j;
    j["mode"] = "tournament";
    j["team"] = name(r.run.side);
    j["seed"] = r.run.seed;
    j["resumed"] = r.resumed;
    j["result"] = StatusWord(r.run.status);
    nlohmann::ordered_json rounds = nlohmann::ordered_json::array();
    for (int round = 1; round <= 3; ++round) {
        nlohmann::ordered_json matches = nlohmann::ordered_json::array();
        // The test comes before the decrement, so three matches are visited as 2, 1, 0 and an
        // empty list never wraps the unsigned index. Each round is therefore listed from its
        // highest index down.
        for (std::size_t i = r.run.matches.size(); i-- > 0;) {
            const TournamentMatch& m = r.run.matches[i];
            if (m.round != round) continue;
            nlohmann::ordered_json e;
            e["match"] = i;
            nlohmann::ordered_json teams = nlohmann::ordered_json::array();
            for (int t : m.teams) teams.push_back(name(t));
            e["teams"] = teams;
            e["winner"] = name(m.winner);
            e["player"] = m.player;
            if (m.player && m.target > 0) {
                e["code"] = r.run.CodeOf(static_cast<int>(i));
                e["target"] = m.target;
                // A negative total means no score yet, so an innings of 0 is still written.
                if (m.total >= 0) e["total"] = m.total;
            }
            matches.push_back(e);
        }
        rounds.push_back({{"round", TournamentRun::RoundName(round)}, {"matches", matches}});
    }
    j["rounds"] = rounds;
    nlohmann::ordered_json played = nlohmann::ordered_json::array();
    // After a resume, matches played by an earlier process appear in the rounds above but not in
    // this list.
    for (const TournamentPlayed& p : r.played)
        played.push_back({{"match", p.match},
                          {"code", p.code},
                          {"opponent", p.result.opponent},
                          {"target", p.result.target},
                          {"total", p.result.total},
                          {"wickets", p.result.wickets},
                          {"result", p.result.won ? "won" : "lost"},
                          {"deliveries", p.result.deliveries.size()}});
    j["played"] = played;
    return j.dump();
}

std::string TournamentText(const TournamentResult& r) {
    const TeamDb db;
    auto name = [&](int t) { return t < 0 ? std::string("?") : db.teams[static_cast<std::size_t>(t)].teamName; };
    std::ostringstream out;
    out << "Tournament with " << name(r.run.side) << " (seed " << r.run.seed << ")" << (r.resumed ? ", resumed" : "")
        << "\n";
    for (int round = 1; round <= 3; ++round) {
        out << "\n" << TournamentRun::RoundName(round) << "\n";
        for (std::size_t i = r.run.matches.size(); i-- > 0;) {
            const TournamentMatch& m = r.run.matches[i];
            if (m.round != round) continue;
            out << "  ";
            // Two places are printed for each match, with "?" where a team is missing from the
            // list or not known yet.
            for (std::size_t k = 0; k < 2; ++k) out << (k ? " v " : "") << (k < m.teams.size() ? name(m.teams[k]) : "?");
            if (m.winner >= 0) out << ": " << name(m.winner) << " go through";
            if (m.player && m.target > 0) {
                out << "  [" << r.run.CodeOf(static_cast<int>(i)) << ", chasing " << m.target;
                if (m.total >= 0) out << ", made " << m.total;
                out << "]";
            }
            out << "\n";
        }
    }
    out << "\n"
        << (r.run.status == TournamentRun::Status::Crowned ? name(r.run.side) + " win the tournament!"
            : r.run.status == TournamentRun::Status::Lost  ? name(r.run.side) + " are out."
                                                           : std::string("Still being played."))
        << "\n";
    return out.str();
}
