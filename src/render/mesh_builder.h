#pragma once
// Unit meshes of the primitive kinds the scenes use, built in code. Each is centred on the
// origin with extents of 1 along every axis it has (the plane lies in XZ facing +Y), so a
// renderer's size is its scale. Triangles wind counter-clockwise seen from outside.
#include <cstdint>
#include <vector>

#include "platform/render.h"

namespace render {

struct Vertex {
    float position[3];
    float normal[3];
    float uv[2];
};

struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
};

MeshData BuildBox();
MeshData BuildSphere(int rings = 10, int segments = 16);
// Along Y, radius 0.5, height 1.
MeshData BuildCylinder(int segments = 14);
// The cylinder's side alone, open at both ends.
MeshData BuildTube(int segments);
// Along Y: a cylinder of height 0.5 between two half-spheres of radius 0.25 at its ends.
MeshData BuildCapsule(int rings = 6, int segments = 14);
MeshData BuildPlane();
// A spectator of height 1 with its feet at the origin, facing +z: a body block and a head, only
// the faces a crowd shows toward the ground, the body's front and +x side (mirrored per member to
// the camera's side) and the head's front. Its body takes the texture's lower half (v 0.25), its
// head the upper (v 0.75), both at u 0.5.
MeshData BuildCrowdFigure();
MeshData BuildMesh(engine::MeshKind kind);

}  // namespace render
