/*
 * Keeps the running state of a match for a view to draw. The wicket count doubles as the index of
 * the batter on strike, so a dismissal moves strike on by itself. Each change raises the revision,
 * which is how a view notices it.
 */
#include "modes/scorecard.h"

void Scorecard::StartInnings(const std::string& battingSide, const std::string& bowlingSide, int target,
                             const std::string& targetOvers, const std::vector<std::string>& batters,
                             const std::string& firstBowler) {
    innings_ = true;
    battingSide_ = battingSide;
    bowlingSide_ = bowlingSide;
    target_ = target;
    targetOvers_ = targetOvers;
    batters_.clear();
    for (const std::string& name : batters) {
        Batter batter;
        batter.name = name;
        batters_.push_back(batter);
    }
    // Room for the longest dismissal caption, so no wicket allocates in play.
    for (Batter& b : batters_) b.outReason.reserve(64);
    bowler_ = firstBowler;
    ++revision_;
}

void Scorecard::StartChallenge(const std::string& description) {
    innings_ = false;
    challenge_ = description;
    ++revision_;
}

Scorecard::Batter* Scorecard::OnStrike() {
    // Null once the wickets reach the batter count, or when there are no batters, as in a
    // challenge; totals and boxes still advance then.
    const auto at = static_cast<std::size_t>(wickets_);
    return at < batters_.size() ? &batters_[at] : nullptr;
}

void Scorecard::Score(int runs) {
    if (Batter* b = OnStrike()) {
        b->runs += runs;
        b->balls += 1;
        b->strikeRate = static_cast<float>(b->runs) / static_cast<float>(b->balls) * 100.0f;
        if (runs == 6) ++b->sixes;
        else if (runs == 4) ++b->fours;
    }
    total_ += runs;
    ++deliveries_;
    // The count is already raised, hence the minus one: the seventh delivery gives 6 % 6 = 0, the
    // first box again.
    boxes_[static_cast<std::size_t>((deliveries_ - 1) % kBallsPerOver)] = runs;
    ++revision_;
}

void Scorecard::Dismiss(const std::string& reason) {
    if (Batter* b = OnStrike()) {
        b->balls += 1;
        b->out = true;
        b->outReason = reason;
        b->fallOfWicket = total_;
    }
    // Raised only after the batter is filled in, since it selects who that is.
    ++wickets_;
    ++deliveries_;
    boxes_[static_cast<std::size_t>((deliveries_ - 1) % kBallsPerOver)] = kWicketBox;
    ++revision_;
}

void Scorecard::NewOver(const std::string& bowler) {
    bowler_ = bowler;
    boxes_ = EmptyBoxes();
    ++revision_;
}

void Scorecard::MarkGoalMet() {
    goalMet_ = true;
    ++revision_;
}

void Scorecard::Decide(Verdict verdict) {
    verdict_ = verdict;
    ++revision_;
}

float Scorecard::RunRate() const {
    if (deliveries_ == 0) return 0.0f;
    // Multiplied before dividing, to keep part overs: 45 runs off 20 balls is 270 / 20 = 13.5.
    return static_cast<float>(total_ * kBallsPerOver) / static_cast<float>(deliveries_);
}
