#pragma once
// The match's card as the board shows it: the quick match's batting card (each batter's runs,
// balls, 4s, 6s, strike rate, dismissal and fall of wicket), the total, wickets, overs, the current
// bowler and the over's ball boxes, or a challenge's description, runs and outs; and, once the match
// is decided, its verdict. The mode's manager writes it after each delivery it counts; the HUD
// draws it. It holds numbers, never label text.
#include <array>
#include <string>
#include <vector>

class Scorecard {
public:
    static constexpr int kBallsPerOver = 6;
    // A ball box with nothing in it: the over's balls so far, or a dismissal's.
    static constexpr int kEmptyBox = -1;
    // A ball box of a delivery that ended in an out: drawn "W", not the "-" of a ball to come.
    static constexpr int kWicketBox = -2;

    enum class Verdict : int { Open = 0, Won = 1, Lost = 2 };

    struct Batter {
        std::string name;
        int runs = 0;
        int balls = 0;
        int fours = 0;
        int sixes = 0;
        // As of his last scoring ball: a dismissal adds the ball and leaves it.
        float strikeRate = 0.0f;
        bool out = false;
        std::string outReason;
        // The total when he was out.
        int fallOfWicket = 0;
    };

    // A quick match's innings, in batting order; the first two open.
    void StartInnings(const std::string& battingSide, const std::string& bowlingSide, int target,
                      const std::string& targetOvers, const std::vector<std::string>& batters,
                      const std::string& firstBowler);
    void StartChallenge(const std::string& description);

    // A scoring delivery, credited to the batter on strike.
    void Score(int runs);
    // The batter on strike is out; the next one takes strike.
    void Dismiss(const std::string& reason);
    // The next over: its bowler, and empty ball boxes.
    void NewOver(const std::string& bowler);
    // A challenge whose goal can no longer be missed, while its over is played out.
    void MarkGoalMet();
    void Decide(Verdict verdict);

    // True for a quick match's card, false for a challenge's.
    bool innings() const { return innings_; }
    const std::string& battingSide() const { return battingSide_; }
    const std::string& bowlingSide() const { return bowlingSide_; }
    int target() const { return target_; }
    const std::string& targetOvers() const { return targetOvers_; }
    const std::string& challenge() const { return challenge_; }
    const std::vector<Batter>& batters() const { return batters_; }
    // The batter on strike faces every ball; after a wicket the one at the other end takes strike.
    int striker() const { return wickets_; }
    int total() const { return total_; }
    int wickets() const { return wickets_; }
    int deliveries() const { return deliveries_; }
    const std::string& bowler() const { return bowler_; }
    const std::array<int, kBallsPerOver>& boxes() const { return boxes_; }
    bool goalMet() const { return goalMet_; }
    Verdict verdict() const { return verdict_; }

    // Whole overs and the balls of the current one: "1.0" after six deliveries, never "0.6".
    int overs() const { return deliveries_ / kBallsPerOver; }
    int ballsOfOver() const { return deliveries_ % kBallsPerOver; }
    // Runs per over; 0 before the first delivery.
    float RunRate() const;

    // Grows with every change, so a view redraws only when there is something new.
    int revision() const { return revision_; }

private:
    Batter* OnStrike();

    bool innings_ = false;
    std::string battingSide_;
    std::string bowlingSide_;
    int target_ = 0;
    std::string targetOvers_;
    std::string challenge_;
    std::vector<Batter> batters_;
    int total_ = 0;
    int wickets_ = 0;
    int deliveries_ = 0;
    std::string bowler_;
    std::array<int, kBallsPerOver> boxes_ = EmptyBoxes();
    bool goalMet_ = false;
    Verdict verdict_ = Verdict::Open;
    int revision_ = 0;

    static constexpr std::array<int, kBallsPerOver> EmptyBoxes() {
        return {kEmptyBox, kEmptyBox, kEmptyBox, kEmptyBox, kEmptyBox, kEmptyBox};
    }
};
