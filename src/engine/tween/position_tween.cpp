#include "platform/time.h"
#include "platform/tween.h"

namespace engine {

namespace {

// Whether pass number `pass` (from 0) runs from the end back to the start.
bool Backward(const TweenDef& def, int pass) { return def.pingPong && pass % 2 == 1; }

}  // namespace

void PositionTween::Start() { from_ = def_.local ? object().localPosition() : object().position(); }

void PositionTween::Update() {
    if (finished_) return;
    float dt = time().deltaTime();
    if (dt <= 0.0f) return;

    auto place = [this](Vec3 p) {
        if (def_.local)
            object().SetLocalPosition(p);
        else
            object().SetPosition(p);
    };
    auto finish = [this, &place] {
        // The last pass ends where it was heading.
        place(Backward(def_, passesDone_ - 1) ? from_ : def_.to);
        finished_ = true;
        if (def_.onComplete) def_.onComplete();
    };

    // Without a duration there is nothing to animate: jump to the end at once.
    if (def_.duration <= 0.0f) {
        passesDone_ = def_.loops < 1 ? 1 : def_.loops;
        finish();
        return;
    }
    elapsed_ += dt;
    // A long frame may finish several passes; what is left over carries into the next one.
    while (elapsed_ >= def_.duration) {
        elapsed_ -= def_.duration;
        ++passesDone_;
        if (def_.loops >= 0 && passesDone_ >= def_.loops) {
            finish();
            return;
        }
    }
    float t = elapsed_ / def_.duration;
    place(Backward(def_, passesDone_) ? Lerp(def_.to, from_, t) : Lerp(from_, def_.to, t));
}

}  // namespace engine
