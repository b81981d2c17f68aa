#pragma once
// One entry of the challenge catalogue: a goal for one over, judged after its last delivery.
#include <string>
#include <utility>
#include <vector>

enum class Challenges : int { NumPoint = 0, TargetRun = 1, BallPoint = 2, ExactTargetRun = 3 };

class Challenge {
public:
    // `allowedOut` at or above this means any number of outs.
    static constexpr int kNoOutLimit = 999;

    Challenge(Challenges challengeMode, std::string targetStr, int inBallNumber, int allowedOut,
              std::vector<int> target)
        : challengeMode(challengeMode),
          targetStr(std::move(targetStr)),
          inBallNumber(inBallNumber),
          allowedOut(allowedOut),
          target(std::move(target)) {}

    bool operator==(const Challenge& o) const {
        return challengeMode == o.challengeMode && targetStr == o.targetStr &&
               inBallNumber == o.inBallNumber && allowedOut == o.allowedOut && target == o.target;
    }

    Challenges challengeMode;
    // Shown to the player during the challenge.
    std::string targetStr;
    int inBallNumber;
    // The most outs with which the challenge can still be won.
    int allowedOut;
    // NumPoint: pairs (run value, count); BallPoint: one entry per delivery, 0 for any result;
    // TargetRun and ExactTargetRun: one total.
    std::vector<int> target;
};
