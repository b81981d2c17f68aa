/*
 * Builds the catalogue by walking one table of goals twice: the first pass fills indexes 0 to 17
 * with no limit on outs, the second fills 18 to 35 with the same goals and no out allowed. Since a
 * challenge is known by its index, moving a row changes what an already stored index means.
 */
#include "modes/challenge_db.h"

#include <string>

namespace {

struct Entry {
    Challenges mode;
    const char* goal;  // the text without its final full stop
    std::vector<int> target;
};

// The first half of the catalogue; the second half repeats it with no out allowed.
const Entry kEntries[] = {
    {Challenges::NumPoint, "Hit three 4 in an over", {4, 3}},
    {Challenges::NumPoint, "Hit five 4 in an over", {4, 5}},
    {Challenges::NumPoint, "Hit six 4 in an over", {4, 6}},
    {Challenges::TargetRun, "Hit more than 30 runs in an over", {30}},
    {Challenges::ExactTargetRun, "Hit 21 runs in an over", {21}},
    {Challenges::NumPoint, "Hit three 6 in an over", {6, 3}},
    {Challenges::NumPoint, "Hit four 6 in an over", {6, 4}},
    {Challenges::NumPoint, "Hit five 6 in an over", {6, 5}},
    {Challenges::NumPoint, "Hit two 4 and two 6 in an over", {4, 2, 6, 2}},
    {Challenges::NumPoint, "Hit three 4 and two 6 in an over", {4, 3, 6, 2}},
    {Challenges::NumPoint, "Hit three 4 and three 6 in an over", {4, 3, 6, 3}},
    {Challenges::NumPoint, "Hit six 1 in an over", {1, 6}},
    {Challenges::NumPoint, "Hit two 2 in an over", {2, 2}},
    {Challenges::BallPoint, "Hit 6 in first ball", {6, 0, 0, 0, 0, 0}},
    {Challenges::BallPoint, "Hit 4 in first ball", {4, 0, 0, 0, 0, 0}},
    {Challenges::BallPoint, "Hit 6 in 2nd and 5th ball", {0, 6, 0, 0, 6, 0}},
    {Challenges::BallPoint, "Hit 4 in first ball", {4, 0, 0, 0, 0, 0}},
    {Challenges::BallPoint, "Hit 4 in 3rd and 6th ball", {0, 0, 4, 0, 0, 4}},
};

// Each BallPoint row has this many targets, because the judging reads one per delivery.
constexpr int kBalls = 6;

}  // namespace

ChallengeDb::ChallengeDb() {
    // kCount is twice the number of rows, so adding or removing a row must change it by two.
    challenges.reserve(kCount);
    for (const Entry& e : kEntries)
        challenges.emplace_back(e.mode, std::string(e.goal) + ".", kBalls, Challenge::kNoOutLimit, e.target);
    // Row 3 thus appears at index 3 and again at index 21.
    for (const Entry& e : kEntries)
        challenges.emplace_back(e.mode, std::string(e.goal) + " without any out.", kBalls, 0, e.target);
}
