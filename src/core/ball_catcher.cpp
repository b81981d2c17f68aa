/*
 * One named call shows the held ball and schedules the other, which hides it.
 */
#include "core/ball_catcher.h"

BallCatcher::BallCatcher() {
    Declare("CatchBall", &BallCatcher::CatchBall);
    Declare("CloseBall", &BallCatcher::CloseBall);
}

void BallCatcher::CatchBall() {
    inBall->SetActive(true);
    Invoke("CloseBall", kHoldSeconds);
}

void BallCatcher::CloseBall() { inBall->SetActive(false); }
