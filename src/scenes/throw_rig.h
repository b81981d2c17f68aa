#pragma once

// A thrown ball that is only drawn: no body, no collider, no random numbers, so a throw never
// touches a match's results. It flies a parabola along markers under its own arc object, and a
// controller of its own on the scene's camera takes the picture when the throw turns it on.

#include <string>
#include <vector>

#include "platform/scene.h"

class BallThrowControl;
class CameraController;
class ParabolaController;

namespace scenes {

struct ThrowRig {
    engine::SceneObject* ball = nullptr;  // drawn hidden until a throw shows it
    engine::SceneObject* arc = nullptr;   // parent of the markers, holding the throw control
    std::vector<engine::SceneObject*> markers;
    ParabolaController* flight = nullptr;  // off until thrown
    CameraController* view = nullptr;      // off until the throw's camera change
    BallThrowControl* control = nullptr;
};

// Markers are made in the order given, one per name, at the origin; place them before a throw.
ThrowRig AddThrowRig(engine::Scene& scene, engine::SceneObject& cameraObj, const std::string& ballName,
                     engine::Color ballColor, const std::string& arcName, const std::vector<std::string>& markerNames);

}  // namespace scenes
