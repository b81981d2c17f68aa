#pragma once
// The GL renderer: draws a scene's render data (meshes, figures, trails, debug lines) through
// every camera, then its widget tree over it. It reads the scene and never the game.
#include <map>
#include <cstdint>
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
class FontBake;
struct MeshData;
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
    // The centre of the control a game controller's focus rests on; off screen when none.
    engine::Vec2 focus{-1.0f, -1.0f};
};

// Simulated ads drawn over the game, when asked for.
struct AdsOverlay {
    bool bannerVisible = false;
    std::string bannerNetwork;
    std::string interstitialNetwork;  // "" when none is showing
    // A short line for the player over the game, such as a save that failed; "" for none.
    std::string notice;
};

// The passes of a frame, for the benchmark's timing of each.
enum class RenderPass { Shadow, Opaque, Sky, Transparent, Resolve, Ui, Count };
constexpr int kRenderPassCount = static_cast<int>(RenderPass::Count);

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;
    int widgets = 0;
    // Pixels of the widget layer painted anew this frame (0 when no widget changed).
    long uiRepaintedPixels = 0;
    // Pixels the widget layer is put over the scene at this frame.
    long uiCoveredPixels = 0;
    // Our own CPU work in the frame, apart from GL calls: gathering the scene's instances and
    // laying out the widgets and text.
    double gatherSeconds = 0.0;
    double layoutSeconds = 0.0;
    // Wall time of each pass until the driver finished it; only with pass timing on.
    double passSeconds[kRenderPassCount] = {};
    // The same in CPU time of the calling thread: with the driver drawing on that thread alone
    // (LP_NUM_THREADS=0 for Mesa's llvmpipe) it is the pass's work, however busy the machine.
    double passCpuSeconds[kRenderPassCount] = {};
};

// The engine calls RenderCamera for each camera in turn; the first call of a frame gathers the
// scene and draws the shadow map. FinishFrame then puts the picture on the target with the
// widgets over it.
class GlRenderer : public engine::Renderer {
public:
    // Needs a current GL context with every entry point loaded; null and a message otherwise.
    static std::unique_ptr<GlRenderer> Create(GlslTarget target, FontBake& fonts, std::string& error);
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
    // A frame's sky and fill light, from its sun; as here under a high afternoon sun. The rim
    // light, from behind the figures as from the bright sky around them, picks out their edges.
    struct SkyLight {
        engine::Vec3 horizon{0.74f, 0.83f, 0.93f}, zenith{0.2f, 0.42f, 0.82f};
        engine::Vec3 skyAmbient{0.36f, 0.43f, 0.56f}, groundAmbient{0.2f, 0.22f, 0.16f};
        engine::Vec3 rim{0.3f, 0.33f, 0.38f};
    };

private:
    struct GpuMesh {
        unsigned vao = 0, vbo = 0, ibo = 0;
        int indexCount = 0;
    };
    // Where a batch goes in a camera's opaque pass. Receivers too wide to cast a shadow that reach
    // into the sun's map go last, after the stencil has marked the boxes that bound each caster
    // and the ground its shadow can reach: they take the shadow lookup only inside those boxes.
    enum class Stage { Scene, ShadowReach, WideReceiver };
    // What is drawn together: one mesh, one texture (an index into textureNames_, -1 for none),
    // opaque or blended, its stage, within the sun's shadow map or beyond it.
    struct BatchKey {
        int mesh;
        int texture;
        bool transparent;
        Stage stage;
        bool shadowed;
        bool IsCrowd() const;
        bool operator<(const BatchKey& o) const {
            if (transparent != o.transparent) return transparent < o.transparent;
            if (stage != o.stage) return stage < o.stage;
            if (shadowed != o.shadowed) return shadowed < o.shadowed;
            // The crowd before the stands it sits on, so the depth test spares the seats it hides.
            if (IsCrowd() != o.IsCrowd()) return IsCrowd();
            if (mesh != o.mesh) return mesh < o.mesh;
            return texture < o.texture;
        }
    };
    // The pieces of a figure have coarser meshes for when they are small on screen.
    enum class Part { Mesh, Joint, Limb };
    // One thing the scene draws this frame, with a bounding sphere for culling.
    struct DrawItem {
        Instance instance;
        engine::Vec3 center;
        float radius;
        // For a figure's joint or limb: its own radius, which decides its mesh's detail.
        float partRadius;
        int mesh;
        int texture;
        Part part;
        bool transparent;
        bool castsShadow;
        // Whether it reaches into the sun's shadow map, where shadows can fall on it.
        bool receivesShadow;
        // Too wide to cast (ground, stands, rope): shadowed only where a caster's shadow can reach.
        bool wide;
        // Its place in the gather, which breaks ties in the sort: a stable sort took a buffer
        // from the heap every frame.
        std::uint32_t sequence;
    };
    // A view the items are culled and detailed for: a camera's, or the sun's for the shadow map.
    struct PassView {
        engine::Mat4 viewProjection{1.0f};
        // Pixels per world unit at one unit's distance along the view; 0 draws every figure part
        // at its coarsest (the shadow map).
        float pixelsPerUnit = 0.0f;
        bool castersOnly = false;
        // The target has a stencil, so wide receivers take the shadow lookup only where the
        // shadow reach boxes mark it.
        bool stencilShadows = false;
        engine::Vec3 eye{0.0f};
        // The texture the camera draws into, left out of its own picture; -1 for none.
        int ownTexture = -1;
    };
    struct PassBatch {
        BatchKey key;
        size_t first = 0;
        size_t count = 0;
    };

    GlRenderer() = default;
    static GpuMesh Upload(const MeshData& data);
    void BeginFrame(engine::RenderState& state);
    bool Init(GlslTarget target, FontBake& fonts, std::string& error);
    // The quality level's passes and the scene target's size for a target of width x height.
    void ApplyQuality(int quality, float sceneScaleCap, int width, int height);
    void ResizeSceneTarget(int width, int height);
    void Gather(const engine::RenderState& state);
    int TextureIndex(const std::string& name);
    // Culls the frame's items for a view, picks each figure part's detail, batches them and
    // uploads the pass's instances into a buffer of its own, so no draw waits on another's data.
    void PreparePass(const PassView& view);
    std::vector<Instance>& PassList(const BatchKey& key, size_t most);
    int MeshFor(const DrawItem& item, const PassView& view) const;
    // The frame's crowd blocks, from instances kept until a crowd's members change.
    void GatherCrowds();
    // From quality 1 the crowd is drawn as figures; below, the stands' painted crowd stands in.
    bool CrowdFiguresDrawn() const;
    // Where the sun's shadow map looks this frame.
    void AimSunMap();
    // Boxes around each caster (a figure whole) and the ground below it that its shadow can
    // reach, from the gathered items.
    void GatherShadowReach();
    void DrawShadowMap();
    // `stencil`: the target has one, for the shadow reach of wide receivers.
    void DrawCamera(engine::Camera& camera, engine::RenderState& state, unsigned framebuffer, int width, int height,
                    bool first, bool stencil);
    struct TextureTarget {
        unsigned framebuffer = 0, color = 0, depth = 0;
        int width = 0, height = 0;
    };
    // The offscreen target of a camera that draws into a named texture, made on first use.
    TextureTarget& TargetOf(const engine::Camera& camera);
    void DrawBatches(bool transparent, bool stencilShadows, const engine::Mat4& viewProjection);
    unsigned LitProgram(bool shadowed, bool textured) const;
    void DrawTrailsAndLines(engine::RenderState& state, const engine::Mat4& viewProjection,
                            engine::Vec3 cameraPosition);
    void DrawInstances(const PassBatch& batch);
    // The scene image onto the target: copied, scaled up where it was drawn smaller, or smoothed.
    void Present();
    unsigned Texture(const std::string& name);
    // With pass timing on: waits for the driver and books the time since the last mark to `pass`.
    void MarkPass(RenderPass pass);
    void DrawUi(engine::Scene& scene, const FrameTarget& target, const PointerState& pointer, const AdsOverlay& ads);

    // The lit program by shadow lookups (none, one, four) and with or without a texture.
    static constexpr int kShadowVariants = 3;
    static constexpr int kShadowTaps[kShadowVariants] = {0, 1, 4};
    unsigned litPrograms_[kShadowVariants][2] = {};
    unsigned shadowProgram_ = 0, skyProgram_ = 0, unlitProgram_ = 0;
    unsigned presentProgram_ = 0, fxaaProgram_ = 0;
    unsigned emptyVao_ = 0, lineVao_ = 0, lineVbo_ = 0;
    std::vector<GpuMesh> meshes_;  // by MeshKind, then the figures' coarser pieces
    std::vector<DrawItem> items_;
    struct Joint {
        engine::Vec3 at;
        float radius;
    };
    std::vector<Joint> joints_;  // one figure's, while it is gathered
    // Where each figure's items start in items_, while they are gathered.
    std::vector<size_t> figureStarts_;
    std::vector<DrawItem> shadowReach_;
    bool shadowReachUsable_ = false;
    struct CrowdCache {
        unsigned long revision = 0;
        // Built from a cheer's frame: built again once it is over.
        bool cheered = false;
        long frame = -1;
        std::vector<Instance> instances;
    };
    std::map<const engine::CrowdRenderer*, CrowdCache> crowdCache_;
    struct CrowdSpan {
        const Instance* first;
        size_t count;
        engine::Vec3 center;
        float radius;
    };
    std::vector<CrowdSpan> crowdSpans_;
    std::vector<std::string> textureNames_;
    std::map<std::string, int> textureIndex_;
    // The pass being drawn: its batches, and one instance buffer per pass of the frame.
    std::map<BatchKey, std::vector<Instance>> passLists_;
    std::vector<Instance> passInstances_;
    std::vector<PassBatch> passBatches_;
    std::vector<unsigned> passBuffers_;
    size_t passCount_ = 0;
    unsigned passBuffer_ = 0;
    std::map<std::string, unsigned> textures_;
    std::map<std::string, TextureTarget> textureTargets_;

    // Offscreen scene target (scaled) and the shadow map.
    unsigned sceneFbo_ = 0, sceneColor_ = 0, sceneDepth_ = 0;
    int sceneWidth_ = 0, sceneHeight_ = 0;
    unsigned shadowFbo_ = 0, shadowTexture_ = 0;
    int shadowSize_ = 0;
    int quality_ = -1;
    bool fxaa_ = false;
    int shadowVariant_ = 1;  // index into kShadowTaps for what lies in the sun's map
    engine::Mat4 lightViewProjection_{1.0f};
    engine::DrawList drawList_;
    // The trails' and debug lines' vertices of a camera's pass, kept so a pass allocates nothing.
    struct LineVertex {
        float x, y, z, r, g, b, a;
    };
    std::vector<LineVertex> stripVertices_;
    std::vector<LineVertex> lineVertices_[2];
    // The scene's sun for this frame: toward it, and its colour times its intensity.
    engine::Vec3 toSun_{0.0f, 1.0f, 0.0f};
    engine::Vec3 sunColor_{1.0f};
    SkyLight sky_;
    bool debugLines_ = false;
    bool enabled_ = true;
    bool passTiming_ = false;
    double passMark_ = 0.0, passCpuMark_ = 0.0;
    FrameTarget target_;
    long frame_ = -1;
    bool frameBegun_ = false;
    bool firstCamera_ = true;

    std::unique_ptr<Font> regular_, bold_;
    std::unique_ptr<UiPainter> painter_;
    RenderStats stats_;
};

}  // namespace render
