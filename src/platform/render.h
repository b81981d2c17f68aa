#pragma once
// Rendering as data on scene objects: cameras, lights, renderers with their own material,
// skinned figures, trails and debug lines. The headless build keeps this state; the window draws
// it from the registries in RenderState, without searching the scene.
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/scene.h"

namespace engine {

class Engine;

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

protected:
    void OnAttach() override;
    void OnDetach() override;

private:
    MeshKind mesh_;
    Vec3 size_;
    Material material_;
};

// One part of a figure's body: a capsule of `radius` from the joint `from` to the joint `to`, or,
// when `to` is null, to `tip` in the local space of `from` (a hand or a foot ends in no joint).
struct BodySegment {
    SceneObject* from = nullptr;
    SceneObject* to = nullptr;
    Vec3 tip{0.0f};
    float radius = 0.1f;
    Vec3 End() const { return to ? to->position() : from->TransformPoint(tip); }
};

// A figure drawn over a joint hierarchy: only its listed segments are drawn, so whatever else
// hangs from a joint (a bat, a ball in the hand) is never mistaken for a limb.
class SkinnedMeshRenderer : public Component {
public:
    std::vector<BodySegment> segments;
    Material& material() { return material_; }
    const Material& material() const { return material_; }

protected:
    void OnAttach() override;
    void OnDetach() override;

private:
    Material material_;
};

// One spectator of a crowd: where the feet are, which way the figure faces (radians about y),
// its shirt (one of the figure texture's columns) and how tall it stands.
struct CrowdMember {
    Vec3 position{0.0f};
    float yaw = 0.0f;
    int shirt = 0;
    float height = 1.0f;
};

// Many small figures drawn as one instanced mesh, upright whatever they stand on. Members come
// in blocks, each culled as a whole (a stand's worth), so a frame never visits them one by one.
// Crowds cast no shadow and carry no collider.
class CrowdRenderer : public Component {
public:
    struct Block {
        std::size_t first = 0;
        std::size_t count = 0;
        Vec3 center{0.0f};
        float radius = 0.0f;
    };
    void AddBlock(const std::vector<CrowdMember>& members);
    // A cheer: how far the crowd is up on its feet (0 seated, 1 all up), and the bearing
    // (radians about y, round `waveCenter`) of the crest of the wave that runs round the stands.
    float cheer = 0.0f;
    float waveBearing = 0.0f;
    Vec3 waveCenter{0.0f};
    const std::vector<CrowdMember>& members() const { return members_; }
    const std::vector<Block>& blocks() const { return blocks_; }
    // Changes whenever the members do, and is never shared by two crowds: a renderer may keep
    // what it built from the members until it changes.
    unsigned long revision() const { return revision_; }

protected:
    void OnAttach() override;
    void OnDetach() override;

private:
    std::vector<CrowdMember> members_;
    std::vector<Block> blocks_;
    unsigned long revision_ = 0;
};

// A streak behind a moving object: points older than `lifetime` seconds fade out.
// A trail's look, filled by name: `TrailDef trail; trail.lifetime = 0.25f;`.
struct TrailDef {
    // Seconds a point of the streak lasts.
    float lifetime = 0.3f;
    float width = 0.1f;
    Color color{};
};

class TrailRenderer : public Component {
public:
    explicit TrailRenderer(const TrailDef& def = {}) : lifetime(def.lifetime), width(def.width), color(def.color) {}
    float lifetime;
    float width;
    Color color;
    struct Point {
        Vec3 position;
        float age;
    };
    // While off, no new points are added and the streak fades as its points age out: a ball
    // held in a hand that swings must not draw the swing.
    bool emitting = true;
    const std::vector<Point>& points() const { return points_; }
    void Clear() { points_.clear(); }

protected:
    void OnAttach() override;
    void OnDetach() override;

private:
    friend class Engine;
    // Ages the points by the frame time and, while emitting, adds the object's position, once a frame.
    void Sample(float deltaTime);
    // Room for every point the streak holds at frames of `deltaTime` or longer (the shortest
    // frame planned for, when 0).
    void ReservePoints(float deltaTime);
    std::vector<Point> points_;
};

struct LightDef {
    Color color{1.0f, 0.96f, 0.88f, 1.0f};
    float intensity = 1.0f;
    // Light from the sky that reaches every surface, lit side or not.
    Color ambient{0.38f, 0.44f, 0.55f, 1.0f};
};

// The sun: parallel rays travelling along the object's forward (+Z).
class Light : public Component {
public:
    explicit Light(LightDef def = {}) : color(def.color), intensity(def.intensity), ambient(def.ambient) {}
    Color color;
    float intensity;
    Color ambient;
    Vec3 direction() const { return object().forward(); }

protected:
    void OnAttach() override;
    void OnDetach() override;
};

class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClip = 0.1f;
    float farClip = 1000.0f;
    Color clearColor{0.45f, 0.65f, 0.9f, 1.0f};
    int depth = 0;  // cameras draw in rising depth
    // When named, the camera draws into a texture of that name (targetWidth x targetHeight)
    // instead of the screen; a material showing that texture shows what it sees.
    std::string targetTexture;
    int targetWidth = 512;
    int targetHeight = 512;
    // A texture camera may redraw only every `refreshFrames` frames; in between its texture keeps
    // the last picture. A picture never drawn is always due, so the first frame drawn shows one.
    int refreshFrames = 1;
    bool PictureDue(long frame, long lastDrawnFrame) const {
        return lastDrawnFrame < 0 || frame - lastDrawnFrame >= refreshFrames;
    }
    // World to view space: the camera looks down -Z, its right is +X. Mapping the object's +Z
    // forward onto -Z is a mirror, so triangles wound counter-clockwise seen from outside come
    // out clockwise on screen.
    Mat4 viewMatrix() const;
    // The perspective for a picture `aspect` wide per unit of height.
    Mat4 projectionMatrix(float aspect) const;
    // A behaviour may have the camera draw with matrices of its own until it resets them to the
    // automatic ones above. A projection set is fixed: it no longer follows the picture's aspect.
    void SetViewMatrix(const Mat4& view) {
        view_ = view;
        hasView_ = true;
    }
    void ResetViewMatrix() { hasView_ = false; }
    void SetProjectionMatrix(const Mat4& projection) {
        projection_ = projection;
        hasProjection_ = true;
    }
    void ResetProjectionMatrix() { hasProjection_ = false; }
    // Width per unit of height of the texture drawn into. The window's shape is known only to the
    // renderer, so a camera drawing to the screen assumes the 16:9 of the reference layout.
    float aspect() const;

protected:
    void OnAttach() override;
    void OnDetach() override;

private:
    Mat4 view_{1.0f};
    Mat4 projection_{1.0f};
    bool hasView_ = false;
    bool hasProjection_ = false;
};

struct DebugLine {
    Vec3 from;
    Vec3 to;
    Color color;
    bool depthTest = true;
};

class Text;
class Image;

// Components of one kind in the order they were attached, for a renderer that walks them every
// frame. Reading never allocates; a removal leaves a hole that the next read closes, so tearing
// down a big scene stays linear.
template <class T>
class RenderRegistry {
public:
    const std::vector<T*>& items() const {
        if (holes_) Compact();
        return items_;
    }
    std::size_t size() const { return slots_.size(); }

private:
    friend class RenderState;
    void Add(T* item) {
        if (slots_.emplace(item, items_.size()).second) items_.push_back(item);
    }
    void Remove(T* item) {
        auto it = slots_.find(item);
        if (it == slots_.end()) return;
        items_[it->second] = nullptr;
        slots_.erase(it);
        holes_ = true;
    }
    void Compact() const {
        std::size_t kept = 0;
        for (T* item : items_)
            if (item) {
                slots_[item] = kept;
                items_[kept++] = item;
            }
        items_.resize(kept);
        holes_ = false;
    }
    mutable std::vector<T*> items_;
    mutable std::unordered_map<const T*, std::size_t> slots_;
    mutable bool holes_ = false;
};

class RenderState {
public:
    // Graphics quality 0 (fastest) to 2 (best); other values are clamped.
    int qualityLevel() const { return quality_; }
    void SetQualityLevel(int level) { quality_ = level < 0 ? 0 : (level > 2 ? 2 : level); }
    // The largest fraction of the screen's width and height the 3D scene is drawn at, whatever
    // the quality level gives, from kMinSceneScale to 1 (each level its own). A dense screen or a
    // slow machine draws the scene smaller and scales it up; the widgets stay at full resolution.
    static constexpr float kMinSceneScale = 0.25f;
    float sceneScaleCap() const { return sceneScaleCap_; }
    void SetSceneScaleCap(float cap) {
        sceneScaleCap_ = !(cap >= kMinSceneScale) ? kMinSceneScale : (cap > 1.0f ? 1.0f : cap);
    }
    // Mirrored cameras flip the winding of front faces while they draw.
    bool invertCulling() const { return invertCulling_; }
    void SetInvertCulling(bool invert) { invertCulling_ = invert; }
    // A line shown for the current frame only.
    void DrawLine(Vec3 from, Vec3 to, Color color, bool depthTest = true) {
        lines_.push_back({from, to, color, depthTest});
    }
    const std::vector<DebugLine>& lines() const { return lines_; }

    // Everything there is to draw, each kind in attach order, whether active or not: the
    // renderer skips what is not active and enabled.
    const std::vector<Camera*>& cameras() const { return cameras_.items(); }
    const std::vector<Light*>& lights() const { return lights_.items(); }
    const std::vector<MeshRenderer*>& meshRenderers() const { return meshes_.items(); }
    const std::vector<SkinnedMeshRenderer*>& figures() const { return figures_.items(); }
    const std::vector<TrailRenderer*>& trails() const { return trails_.items(); }
    const std::vector<CrowdRenderer*>& crowds() const { return crowds_.items(); }
    const std::vector<Text*>& texts() const { return texts_.items(); }
    const std::vector<Image*>& images() const { return images_.items(); }

private:
    friend class Engine;
    // Lines of the previous frame are dropped when a new frame begins.
    void ClearLines() { lines_.clear(); }
    // Components register themselves when attached and leave when detached.
    friend class Camera;
    friend class Light;
    friend class MeshRenderer;
    friend class SkinnedMeshRenderer;
    friend class TrailRenderer;
    friend class CrowdRenderer;
    friend class Text;
    friend class Image;
    void Register(Camera* c) { cameras_.Add(c); }
    void Unregister(Camera* c) { cameras_.Remove(c); }
    void Register(Light* l) { lights_.Add(l); }
    void Unregister(Light* l) { lights_.Remove(l); }
    void Register(MeshRenderer* m) { meshes_.Add(m); }
    void Unregister(MeshRenderer* m) { meshes_.Remove(m); }
    void Register(SkinnedMeshRenderer* f) { figures_.Add(f); }
    void Unregister(SkinnedMeshRenderer* f) { figures_.Remove(f); }
    void Register(TrailRenderer* t) { trails_.Add(t); }
    void Unregister(TrailRenderer* t) { trails_.Remove(t); }
    void Register(CrowdRenderer* c) { crowds_.Add(c); }
    void Unregister(CrowdRenderer* c) { crowds_.Remove(c); }
    void Register(Text* t) { texts_.Add(t); }
    void Unregister(Text* t) { texts_.Remove(t); }
    void Register(Image* i) { images_.Add(i); }
    void Unregister(Image* i) { images_.Remove(i); }

    int quality_ = 0;
    float sceneScaleCap_ = 1.0f;
    bool invertCulling_ = false;
    std::vector<DebugLine> lines_;
    RenderRegistry<Camera> cameras_;
    RenderRegistry<Light> lights_;
    RenderRegistry<MeshRenderer> meshes_;
    RenderRegistry<SkinnedMeshRenderer> figures_;
    RenderRegistry<TrailRenderer> trails_;
    RenderRegistry<CrowdRenderer> crowds_;
    RenderRegistry<Text> texts_;
    RenderRegistry<Image> images_;
};

}  // namespace engine
