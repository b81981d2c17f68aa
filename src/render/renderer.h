#pragma once
// The GL renderer: draws a scene's render data (meshes, figures, trails, debug lines) through
// every camera, then its widget tree over it. It reads the scene and never the game.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/backends/backend.h"
#include "engine/backends/window_input.h"
#include "engine/render/draw_list.h"
#include "engine/render/frustum.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "render/shaders.h"

namespace render {

class Font;
class UiPainter;

// Where a frame goes: a framebuffer (0 is the window's) and its size in pixels.
struct FrameTarget {
    unsigned framebuffer = 0;
    int width = 0;
    int height = 0;
};

// The pointer as the widgets see it, for pressed and hover looks.
struct PointerState {
    engine::Vec2 position{-1.0f, -1.0f};  // reference pixels
    bool held = false;
};

// Simulated ads drawn over the game, when asked for.
struct AdsOverlay {
    bool bannerVisible = false;
    std::string bannerNetwork;
    std::string interstitialNetwork;  // "" when none is showing
};

// The passes of a frame, for the benchmark's timing of each.
enum class RenderPass { Shadow, Opaque, Sky, Transparent, Resolve, Ui, Count };
constexpr int kRenderPassCount = static_cast<int>(RenderPass::Count);

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int widgets = 0;
    // Our own CPU work in the frame, apart from GL calls: gathering the scene's instances and
    // laying out the widgets and text.
    double gatherSeconds = 0.0;
    double layoutSeconds = 0.0;
    // Wall time of each pass until the driver finished it; only with pass timing on.
    double passSeconds[kRenderPassCount] = {};
};

// The engine calls RenderCamera for each camera in turn; the first call of a frame gathers the
// scene and draws the shadow map. FinishFrame then puts the picture on the target with the
// widgets over it.
class GlRenderer : public engine::Renderer {
public:
    // Needs a current GL context with every entry point loaded; null and a message otherwise.
    static std::unique_ptr<GlRenderer> Create(GlslTarget target, std::string& error);
    ~GlRenderer() override;

    void SetDebugLines(bool on) { debugLines_ = on; }
    // Where the coming frames go.
    void SetTarget(const FrameTarget& target) { target_ = target; }
    // Off, camera passes cost nothing (frames run ahead of a screenshot).
    void SetEnabled(bool on) { enabled_ = on; }
    // Waits for the driver after every pass to time it: for benchmarks only, it stalls the frame.
    void SetPassTiming(bool on) { passTiming_ = on; }
    void RenderCamera(engine::Camera& camera, engine::RenderState& state) override;
    void FinishFrame(engine::Scene& scene, engine::RenderState& state, const PointerState& pointer,
                     const AdsOverlay& ads);
    const RenderStats& stats() const { return stats_; }

    struct Instance {
        float model[16];
        float color[4];
        float uv[4];
    };
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0, instanceBuffer = 0;
        int indexCount = 0;
        size_t instanceCapacity = 0;
    };
    struct BatchKey {
        int mesh;
        std::string texture;
        bool transparent;
        bool operator<(const BatchKey& o) const {
            if (mesh != o.mesh) return mesh < o.mesh;
            if (transparent != o.transparent) return transparent < o.transparent;
            return texture < o.texture;
        }
    };

private:
    GlRenderer() = default;
    void BeginFrame(engine::RenderState& state);
    bool Init(GlslTarget target, std::string& error);
    void ApplyQuality(int quality, int width, int height);
    void Gather(const engine::RenderState& state);
    void DrawShadowMap();
    void DrawCamera(engine::Camera& camera, engine::RenderState& state, unsigned framebuffer, int width, int height,
                    bool first);
    struct TextureTarget {
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
        // The frame of the picture it holds; -1 before the first.
        long drawnFrame = -1;
    };
    // The offscreen target of a camera that draws into a named texture, made on first use.
    TextureTarget& TargetOf(const engine::Camera& camera);
    // With `visible`, only the instances reaching into it.
    void DrawBatches(const std::map<BatchKey, std::vector<Instance>>& batches, bool transparent,
                     const engine::Frustum* visible = nullptr);
    void DrawTrailsAndLines(engine::RenderState& state, const engine::Mat4& viewProjection,
                            engine::Vec3 cameraPosition);
    void UploadAndDraw(GpuMesh& mesh, const std::vector<Instance>& instances);
    unsigned Texture(const std::string& name);
    // With pass timing on: waits for the driver and books the time since the last mark to `pass`.
    void MarkPass(RenderPass pass);
    void DrawUi(engine::Scene& scene, const FrameTarget& target, const PointerState& pointer, const AdsOverlay& ads);

    unsigned litProgram_ = 0, shadowProgram_ = 0, skyProgram_ = 0, unlitProgram_ = 0;
    unsigned emptyVao_ = 0, lineVao_ = 0, lineVbo_ = 0;
    std::vector<GpuMesh> meshes_;  // by MeshKind, then the limb cylinder
    std::map<BatchKey, std::vector<Instance>> batches_;
    std::vector<std::vector<Instance>> casters_;  // by mesh
    std::vector<Instance> inView_;                // scratch: one batch's instances a camera can see
    std::map<std::string, unsigned> textures_;
    std::map<std::string, TextureTarget> textureTargets_;

    // Offscreen scene target (scaled, multisampled) and the shadow map.
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0, sceneSamples_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    int quality_ = -1;
    float resolutionScale_ = 1.0f;
    int msaaSamples_ = 0;
    engine::Mat4 lightViewProjection_{1.0f};
    engine::DrawList drawList_;
    // The scene's sun for this frame: toward it, and its colour times its intensity.
    engine::Vec3 toSun_{0.0f, 1.0f, 0.0f};
    engine::Vec3 sunColor_{1.0f};
    bool debugLines_ = false;
    // Reused for the figures' kit textures, so drawing them allocates nothing.
    engine::Material kitMaterial_;
    bool enabled_ = true;
    bool passTiming_ = false;
    double passMark_ = 0.0;
    FrameTarget target_;
    long frame_ = -1;
    bool frameBegun_ = false;
    bool firstCamera_ = true;

    std::unique_ptr<Font> regular_, bold_;
    std::unique_ptr<UiPainter> painter_;
    RenderStats stats_;
};

}  // namespace render
