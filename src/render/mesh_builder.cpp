#include "render/mesh_builder.h"

#include <cmath>
#include <utility>

namespace render {

namespace {

constexpr float kPi = 3.14159265358979f;

void Push(MeshData& m, engine::Vec3 p, engine::Vec3 n, engine::Vec2 uv) {
    m.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {uv.x, uv.y}});
}

// A quad from four corners given counter-clockwise seen from the side its normal points to.
void Quad(MeshData& m, engine::Vec3 a, engine::Vec3 b, engine::Vec3 c, engine::Vec3 d, engine::Vec3 n) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    Push(m, a, n, {0, 1});
    Push(m, b, n, {1, 1});
    Push(m, c, n, {1, 0});
    Push(m, d, n, {0, 0});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

// A surface of revolution around Y from a profile of (radius, y) points, bottom to top.
void Lathe(MeshData& m, const std::vector<engine::Vec2>& profile, const std::vector<engine::Vec2>& normals,
           int segments) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    const int rows = static_cast<int>(profile.size());
    for (int r = 0; r < rows; ++r) {
        for (int s = 0; s <= segments; ++s) {
            float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            float ca = std::cos(a), sa = std::sin(a);
            engine::Vec3 p{profile[r].x * ca, profile[r].y, profile[r].x * sa};
            engine::Vec3 n{normals[r].x * ca, normals[r].y, normals[r].x * sa};
            Push(m, p, n, {static_cast<float>(s) / segments, static_cast<float>(r) / (rows - 1)});
        }
    }
    const std::uint32_t stride = static_cast<std::uint32_t>(segments + 1);
    for (int r = 0; r + 1 < rows; ++r) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t i0 = base + static_cast<std::uint32_t>(r) * stride + static_cast<std::uint32_t>(s);
            std::uint32_t i1 = i0 + 1, i2 = i0 + stride, i3 = i2 + 1;
            // Seen from outside, angle grows clockwise (x toward z), so go up first.
            for (std::uint32_t i : {i0, i2, i1, i1, i2, i3}) m.indices.push_back(i);
        }
    }
}

void Disc(MeshData& m, float y, float radius, bool up, int segments) {
    auto base = static_cast<std::uint32_t>(m.vertices.size());
    engine::Vec3 n{0, up ? 1.0f : -1.0f, 0};
    Push(m, {0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
        Push(m, {radius * std::cos(a), y, radius * std::sin(a)}, n,
             {0.5f + 0.5f * std::cos(a), 0.5f + 0.5f * std::sin(a)});
    }
    for (int s = 0; s < segments; ++s) {
        std::uint32_t a = base + 1 + static_cast<std::uint32_t>(s), b = a + 1;
        if (up) {
            for (std::uint32_t i : {base, b, a}) m.indices.push_back(i);
        } else {
            for (std::uint32_t i : {base, a, b}) m.indices.push_back(i);
        }
    }
}

}  // namespace

MeshData BuildBox() {
    MeshData m;
    const float h = 0.5f;
    using V = engine::Vec3;
    Quad(m, {h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    Quad(m, {-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    Quad(m, {-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    Quad(m, {-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    Quad(m, {h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    Quad(m, {-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, V{0, 0, -1});
    // The corners above run clockwise seen from outside.
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    return m;
}

MeshData BuildCrowdFigure() {
    MeshData m;
    using V = engine::Vec3;
    // A block from lo to hi showing its front (+z) and, with `side`, its +x side: the faces seen
    // from the ground. The stands rise above the cameras, so the tops never face one, and the
    // renderer mirrors each member whose other side faces the camera.
    auto block = [&m](V lo, V hi, float v, bool side) {
        const size_t first = m.vertices.size();
        if (side) Quad(m, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {1, 0, 0});
        Quad(m, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {0, 0, 1});
        // One texel row for the whole block: shirt or skin, the column picked per member.
        for (size_t i = first; i < m.vertices.size(); ++i) {
            m.vertices[i].uv[0] = 0.5f;
            m.vertices[i].uv[1] = v;
        }
    };
    block({-0.21f, 0.0f, -0.13f}, {0.21f, 0.7f, 0.13f}, 0.25f, true);
    // Too small for its sides to show from the ground: a face alone.
    block({-0.12f, 0.74f, -0.11f}, {0.12f, 1.0f, 0.11f}, 0.75f, false);
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) std::swap(m.indices[i + 1], m.indices[i + 2]);
    return m;
}

MeshData BuildSphere(int rings, int segments) {
    std::vector<engine::Vec2> profile, normals;
    for (int r = 0; r <= rings; ++r) {
        float phi = -0.5f * kPi + kPi * static_cast<float>(r) / static_cast<float>(rings);
        engine::Vec2 n{std::cos(phi), std::sin(phi)};
        normals.push_back(n);
        profile.push_back(n * 0.5f);
    }
    MeshData m;
    Lathe(m, profile, normals, segments);
    return m;
}

MeshData BuildCylinder(int segments) {
    MeshData m;
    Lathe(m, {{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}}, segments);
    Disc(m, 0.5f, 0.5f, true, segments);
    Disc(m, -0.5f, 0.5f, false, segments);
    return m;
}

MeshData BuildTube(int segments) {
    MeshData m;
    Lathe(m, {{0.5f, -0.5f}, {0.5f, 0.5f}}, {{1, 0}, {1, 0}}, segments);
    return m;
}

MeshData BuildCapsule(int rings, int segments) {
    std::vector<engine::Vec2> profile, normals;
    const float radius = 0.25f, half = 0.25f;
    for (int r = 0; r <= rings; ++r) {
        float phi = -0.5f * kPi + 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
        engine::Vec2 n{std::cos(phi), std::sin(phi)};
        normals.push_back(n);
        profile.push_back({n.x * radius, -half + n.y * radius});
    }
    for (int r = 0; r <= rings; ++r) {
        float phi = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
        engine::Vec2 n{std::cos(phi), std::sin(phi)};
        normals.push_back(n);
        profile.push_back({n.x * radius, half + n.y * radius});
    }
    MeshData m;
    Lathe(m, profile, normals, segments);
    return m;
}

MeshData BuildPlane() {
    MeshData m;
    Quad(m, {-0.5f, 0, -0.5f}, {-0.5f, 0, 0.5f}, {0.5f, 0, 0.5f}, {0.5f, 0, -0.5f}, {0, 1, 0});
    return m;
}

MeshData BuildMesh(engine::MeshKind kind) {
    switch (kind) {
        case engine::MeshKind::Box: return BuildBox();
        case engine::MeshKind::Sphere: return BuildSphere();
        case engine::MeshKind::Cylinder: return BuildCylinder();
        case engine::MeshKind::Capsule: return BuildCapsule();
        case engine::MeshKind::Plane: return BuildPlane();
    }
    return BuildBox();
}

}  // namespace render
