#include "core/ball.h"

#include "core/batter.h"
#include "core/game_manager.h"
#include "core/static_manager.h"
#include "core/thrower.h"
#include "platform/animation.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "ui/game_ui_manager.h"

using namespace engine;

Ball::Ball() { Declare("pushPoint", &Ball::pushPoint); }

void Ball::Start() { rb = object().GetComponent<Rigidbody>(); }

void Ball::Update() {
    if (input().GetKeyDown(Key::Q)) log().Info(PointName(point));
}

void Ball::OnCollisionEnter(SceneObject& other) {
    if (!other.CompareTag("FirstTarget")) return;
    // Only the first bounce of a delivery sends the ball on; every bounce sounds.
    if (!StaticManager::isGone) StaticManager::gameManager->thrower->Throw2(rb);
    StaticManager::isGone = true;
    PlaySound(0);
}

void Ball::OnTriggerEnter(SceneObject& other) {
    const std::string& tag = other.tag();
    GameManager* game = StaticManager::gameManager;
    if (std::optional<Point> zone = ZoneOfTag(tag)) timing.Enter(*zone, time().fixedTime());
    if (tag == "Trigger") {
        if (!isHit) game->batter->Hit();
        StaticManager::passHitTrigger = true;
    } else if (tag == "wickets") {
        AtWickets();
    } else if (tag == "Late") {
        // Nothing pressed this late: the batter freezes where he is until the next reset.
        if (!StaticManager::isPressed) game->batter->object().GetComponent<Animator>()->SetEnabled(false);
    }
    ApplyZone(tag);
}

void Ball::AtWickets() {
    GameManager* game = StaticManager::gameManager;
    timing.EndApproach(time().fixedTime());
    if (!isHit) {
        game->batter->StopAnim();
        leftHitButton->SetInteractable(false);
        rightHitButton->SetInteractable(false);
        // The unhit ball keeps its velocity and rolls on through the stumps.
        KnockStumps();
        return;
    }
    rb->SetVelocity(Vec3(0.0f));
    SceneObject* target = nullptr;
    switch (point) {
        case Point::One: target = game->target_1; break;
        case Point::Two: target = game->target_2; break;
        case Point::Three: target = game->target_3; break;
        case Point::Four: target = game->target_4; break;
        case Point::Six: target = game->target_6; break;
        case Point::Zero: KnockStumps(); return;
    }
    departure = object().position();
    // One step of push: the ball leaves at a speed proportional to its distance to the target.
    rb->AddForce(250.0f * (target->position() - object().position()));
    PlaySound(1);
}

void Ball::KnockStumps() {
    const Vec3 from = object().position();
    for (Rigidbody* piece : StaticManager::gameManager->wickets) {
        piece->SetKinematic(false);
        piece->AddForce(250.0f * (piece->object().position() - from));
    }
    point = Point::Zero;
    stumpsDown = true;
    PlaySound(2);
    PlayCheerSound(1);
    StaticManager::gameUIManager->ShowScore(0);
    // A hit ball reports through the delivery cycle's own timed call.
    if (!isHit) Invoke("pushPoint", 2.0f);
}

void Ball::ApplyZone(const std::string& tag) {
    if (isHit || stumpsDown) return;
    if (tag == "Point1") point = Point::One;
    else if (tag == "Point2") point = Point::Two;
    else if (tag == "Point4") point = Point::Four;
    else if (tag == "Point3") point = Point::Three;
    else if (tag == "Point6") point = Point::Six;
    else if (tag == "Point0") point = Point::Zero;
}

void Ball::PlaySound(int soundIndex) { audioSource->PlayOneShot(audioClips[soundIndex]); }

void Ball::PlayCheerSound(int soundIndex) { crowdAudioSource->PlayOneShot(audioClips[soundIndex + 3]); }

void Ball::pushPoint() { StaticManager::gameManager->ReportResult(point); }
