#pragma once
// What of a drawn figure a picture can show: its skinned body segments and every dress piece
// under it that draws (at any depth), for tests that measure the figure against the ball.
#include <vector>

#include "platform/render.h"
#include "platform/scene.h"

namespace testing_support {

template <class OnSegment, class OnMesh>
void ForEachDrawnPiece(const engine::SceneObject& figure, OnSegment onSegment, OnMesh onMesh) {
    for (const engine::BodySegment& seg : figure.GetComponent<engine::SkinnedMeshRenderer>()->segments) onSegment(seg);
    std::vector<const engine::SceneObject*> open{&figure};
    while (!open.empty()) {
        const engine::SceneObject* at = open.back();
        open.pop_back();
        for (const engine::SceneObject* child : at->children()) open.push_back(child);
        const engine::MeshRenderer* mesh = at->GetComponent<engine::MeshRenderer>();
        if (mesh && mesh->IsActiveAndEnabled()) onMesh(*at, *mesh);
    }
}

}  // namespace testing_support
