/*
 * Wires a throw together across three objects: the ball carries its look and its flight, the arc
 * holds the markers and the control, and the camera object gains a view that follows the ball. The
 * control is given both the view and the flight.
 */
#include "scenes/throw_rig.h"

#include "camera/camera_controller.h"
#include "flight/ball_throw_control.h"
#include "flight/parabola_controller.h"
#include "platform/render.h"
#include "scenes/match_layout.h"
#include "scenes/scene_kit.h"

using namespace engine;

namespace scenes {

ThrowRig AddThrowRig(Scene& scene, SceneObject& cameraObj, const std::string& ballName, Color ballColor,
                     const std::string& arcName, const std::vector<std::string>& markerNames) {
    ThrowRig rig;
    rig.ball = scene.CreateObject(ballName);
    // Only the mesh is switched off; the ball object itself stays as created.
    AddMesh(rig.ball, MeshKind::Sphere, Vec3(layout::kBallRadius * 2), ballColor)->SetEnabled(false);
    TrailDef trail;
    trail.lifetime = 0.35f;
    trail.width = 0.3f;
    trail.color = Color{1, 1, 1, 0.6f};
    rig.ball->AddComponent<TrailRenderer>(trail);

    rig.arc = scene.CreateObject(arcName);
    for (const std::string& name : markerNames) rig.markers.push_back(scene.CreateObject(name, rig.arc));
    rig.flight = rig.ball->AddComponent<ParabolaController>();
    // The markers must all be in the list by now, in flight order.
    rig.flight->transforms = rig.markers;
    rig.flight->SetEnabled(false);

    rig.view = cameraObj.AddComponent<CameraController>();
    rig.view->targetBall = rig.ball;
    rig.view->lookAtBall = true;
    // Left on, this view would compete for the scene's camera before any throw.
    rig.view->SetEnabled(false);

    rig.control = rig.arc->AddComponent<BallThrowControl>();
    rig.control->cameraController = rig.view;
    rig.control->parabolaController = rig.flight;
    return rig;
}

}  // namespace scenes
