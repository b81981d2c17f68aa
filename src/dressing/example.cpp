#include "dressing/example.h"

#include "platform/tween.h"

using namespace engine;

void Example::Start() {
    const Vec3 p = object().position();
    distance = p.x + 20.0f;
    TweenDef swing;
    swing.to = Vec3(distance, p.y, p.z);
    swing.duration = 4.0f;
    // Back-and-forth passes always end where they began, so restarting after every fourth pass
    // is the same as never stopping; one endless tween does it without piling up new ones.
    swing.loops = -1;
    swing.pingPong = true;
    object().AddComponent<PositionTween>(swing);
}
