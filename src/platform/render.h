#pragma once
// Rendering as data on scene objects: cameras, renderers with their own material, skinned
// figures, trails and debug lines. The headless build keeps this state; the window draws it.
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene.h"

namespace engine {

struct Material {
    Color color;
    std::string mainTexture;
    Vec2 mainTextureOffset{0.0f, 0.0f};
    Vec2 mainTextureScale{1.0f, 1.0f};
    std::unordered_map<std::string, std::string> textures;  // named slots
    void SetTexture(const std::string& slot, const std::string& texture) { textures[slot] = texture; }
    std::string GetTexture(const std::string& slot) const {
        auto it = textures.find(slot);
        return it == textures.end() ? std::string() : it->second;
    }
};

enum class MeshKind { Box, Sphere, Cylinder, Capsule, Plane };

struct MeshRendererDef {
    MeshKind mesh = MeshKind::Box;
    Vec3 size{1.0f, 1.0f, 1.0f};  // full extents along local axes
    Color color;
};

// Each renderer owns its material, so changing one never changes another.
class MeshRenderer : public Component {
public:
    explicit MeshRenderer(MeshRendererDef def = {}) : mesh_(def.mesh), size_(def.size) { material_.color = def.color; }
    MeshKind mesh() const { return mesh_; }
    Vec3 size() const { return size_; }
    void SetSize(Vec3 size) { size_ = size; }
    Material& material() { return material_; }
    const Material& material() const { return material_; }

private:
    MeshKind mesh_;
    Vec3 size_;
    Material material_;
};

// A figure drawn over a joint hierarchy: each bone is drawn as a limb toward its first child.
class SkinnedMeshRenderer : public Component {
public:
    std::vector<SceneObject*> bones;
    float limbRadius = 0.15f;
    Material& material() { return material_; }
    const Material& material() const { return material_; }

private:
    Material material_;
};

// A streak behind a moving object: points older than `lifetime` seconds fade out.
class TrailRenderer : public Component {
public:
    explicit TrailRenderer(float lifetime = 0.3f, float width = 0.1f, Color color = {})
        : lifetime(lifetime), width(width), color(color) {}
    float lifetime;
    float width;
    Color color;
    struct Point {
        Vec3 position;
        float age;
    };
    const std::vector<Point>& points() const { return points_; }
    void Clear() { points_.clear(); }
    // Engine: ages the points by the frame time and adds the object's position.
    void Sample(float deltaTime);

private:
    std::vector<Point> points_;
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    Color clearColor{0.45f, 0.65f, 0.9f, 1.0f};
    int depth = 0;  // cameras draw in rising depth
    // World to view space: the camera looks down -Z, its right is +X. Mapping the object's +Z
    // forward onto -Z is a mirror, so triangles wound counter-clockwise seen from outside come
    // out clockwise on screen.
    Mat4 viewMatrix() const;
    Mat4 projectionMatrix(float aspect) const;

protected:
    void OnAttach() override;
    void OnDetach() override;
};

struct DebugLine {
    Vec3 from;
    Vec3 to;
    Color color;
    bool depthTest = true;
};

class RenderState {
public:
    // Graphics quality 0 (fastest) to 2 (best); other values are clamped.
    int qualityLevel() const { return quality_; }
    void SetQualityLevel(int level) { quality_ = level < 0 ? 0 : (level > 2 ? 2 : level); }
    // Mirrored cameras flip the winding of front faces while they draw.
    bool invertCulling() const { return invertCulling_; }
    void SetInvertCulling(bool invert) { invertCulling_ = invert; }
    // A line shown for the current frame only.
    void DrawLine(Vec3 from, Vec3 to, Color color, bool depthTest = true) {
        lines_.push_back({from, to, color, depthTest});
    }
    const std::vector<DebugLine>& lines() const { return lines_; }
    // Engine: lines of the previous frame are dropped when a new frame begins.
    void ClearLines() { lines_.clear(); }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    void AddCamera(Camera* c) { cameras_.push_back(c); }
    void RemoveCamera(Camera* c);

private:
    int quality_ = 0;
    bool invertCulling_ = false;
    std::vector<DebugLine> lines_;
    std::vector<Camera*> cameras_;
};

}  // namespace engine
