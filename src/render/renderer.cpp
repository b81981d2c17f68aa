#include "render/renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <ctime>

#include "engine/render/shadow_reach.h"
#include "platform/time.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "render/font.h"
#include "render/gl.h"
#include "render/mesh_builder.h"
#include "render/textures.h"
#include "render/ui_painter.h"

using engine::Color;
using engine::Mat4;
using engine::Vec3;

namespace render {

namespace {

constexpr int kMeshKinds = 5;
constexpr int kSphereMesh = static_cast<int>(engine::MeshKind::Sphere);
// Frames a crowd's cached instances outlive its last draw.
constexpr long kCrowdCacheFrames = 600;
// The figures' pieces after the primitive kinds: open tubes for limbs (the balls at their ends
// hide where caps would be) and coarser balls for joints far from the camera.
constexpr int kLimbMesh = kMeshKinds;
constexpr int kCoarseLimbMesh = kMeshKinds + 1;
constexpr int kCoarseJointMesh = kMeshKinds + 2;
constexpr int kCoarsestJointMesh = kMeshKinds + 3;
constexpr int kCrowdFigureMesh = kMeshKinds + 4;
constexpr int kMidJointMesh = kMeshKinds + 5;
// In the sun's map a joint is a texel or two across: a rough ball does.
constexpr int kShadowJointMesh = kMeshKinds + 6;
// The stands' painted crowd, which stands in for the crowd's figures at the fastest quality, and
// the empty seats the stands show between the figures otherwise.
constexpr const char* kStandCrowdTexture = "Crowd";
constexpr const char* kEmptySeatsTexture = "CrowdSeats";
// The crowd figure texture's columns, one shirt each.
constexpr float kCrowdShirts = 8.0f;
// On-screen radius in pixels below which a figure's piece takes a coarser mesh: at these sizes
// the facets stay under a third of a pixel off the true outline.
constexpr float kFullJointPixels = 10.0f;
constexpr float kFineJointPixels = 6.0f;
constexpr float kCoarseJointPixels = 2.5f;
constexpr float kFineLimbPixels = 3.0f;
// An instance's model matrix, colour and texture transform: six vec4 attributes from 3 on.
constexpr int kFirstInstanceAttribute = 3;
constexpr int kInstanceAttributes = 6;
// Objects larger than this along any axis (ground, stands, rope) cast no shadow: the map
// covers the middle of the ground, for the players, ball and stumps.
constexpr float kMaxCasterExtent = 14.0f;
// A shadow reach box goes down to below every receiver's top, and out by the soft shadow's
// filter width and some to spare. Casters flatter than kFlatCaster (the crease lines) need none.
constexpr float kShadowFloor = -0.5f;
constexpr float kShadowReachMargin = 0.5f;
constexpr float kFlatCaster = 0.025f;
constexpr int kBoxMesh = static_cast<int>(engine::MeshKind::Box);

// The sun of a scene that places no light: behind the batter's left shoulder as the match
// camera sees it.
const Vec3 kToSun = glm::normalize(Vec3(-0.45f, 0.78f, -0.42f));
const Vec3 kSunColor{1.05f, 0.98f, 0.88f};
constexpr float kFogDensity = 1.0f / 520.0f;
// A ball's streak: how much of its path it shows, fading to nothing at the far end, and the
// longest step between two samples that is still flight rather than a jump.
constexpr float kTrailLength = 4.0f;
constexpr float kTrailJump = 12.0f;

// The sky and the ambient light follow the sun: a high one gives the blue afternoon, a low one
// warms the horizon, darkens the zenith and dims the fill (the floodlights keep the field lit).
GlRenderer::SkyLight SkyFor(Vec3 toSun, Vec3 sunColor) {
    const float low = 1.0f - glm::smoothstep(0.3f, 0.65f, toSun.y);
    const GlRenderer::SkyLight day;
    GlRenderer::SkyLight sky;
    sky.horizon = glm::mix(day.horizon, Vec3(0.98f, 0.7f, 0.5f), low);
    sky.zenith = glm::mix(day.zenith, Vec3(0.14f, 0.22f, 0.48f), low);
    sky.skyAmbient = glm::mix(day.skyAmbient, Vec3(0.36f, 0.36f, 0.46f), low);
    sky.groundAmbient = glm::mix(day.groundAmbient, Vec3(0.2f, 0.18f, 0.15f), low);
    sky.rim = glm::mix(day.rim, sunColor * 0.4f, low);
    return sky;
}

GlRenderer::Instance MakeInstance(const Mat4& model, Color color, const engine::Material* material) {
    GlRenderer::Instance i;
    std::memcpy(i.model, glm::value_ptr(model), sizeof i.model);
    // Colours are authored in sRGB; the shader lights them in linear space (gamma 2 is close
    // enough to the 2.2 curve and cheap to undo with a square root).
    i.color[0] = color.r * color.r;
    i.color[1] = color.g * color.g;
    i.color[2] = color.b * color.b;
    i.color[3] = color.a;
    i.uv[0] = material ? material->mainTextureOffset.x : 0.0f;
    i.uv[1] = material ? material->mainTextureOffset.y : 0.0f;
    i.uv[2] = material ? material->mainTextureScale.x : 1.0f;
    i.uv[3] = material ? material->mainTextureScale.y : 1.0f;
    return i;
}

// A cylinder of `radius` from a to b.
Mat4 LimbMatrix(Vec3 a, Vec3 b, float radius) {
    Vec3 d = b - a;
    float length = glm::length(d);
    Mat4 m = glm::translate(Mat4(1.0f), (a + b) * 0.5f);
    if (length > 1e-5f) {
        Vec3 dir = d / length;
        Vec3 axis = glm::cross(Vec3(0, 1, 0), dir);
        float s = glm::length(axis);
        float c = dir.y;
        if (s > 1e-5f)
            m = glm::rotate(m, std::atan2(s, c), axis / s);
        else if (c < 0)
            m = glm::rotate(m, 3.14159265f, Vec3(1, 0, 0));
    }
    return glm::scale(m, Vec3(radius * 2.0f, std::max(length, 1e-4f), radius * 2.0f));
}

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

float MaxExtent(const Mat4& m) {
    return std::max({glm::length(Vec3(m[0])), glm::length(Vec3(m[1])), glm::length(Vec3(m[2]))});
}

void SetMat4(unsigned program, const char* name, const Mat4& m) {
    glUniformMatrix4fv(glGetUniformLocation(program, name), 1, GL_FALSE, glm::value_ptr(m));
}
void SetVec3(unsigned program, const char* name, Vec3 v) {
    glUniform3f(glGetUniformLocation(program, name), v.x, v.y, v.z);
}

}  // namespace

bool GlRenderer::BatchKey::IsCrowd() const { return mesh == kCrowdFigureMesh; }

bool GlRenderer::CrowdFiguresDrawn() const { return quality_ > 0 && !drawList_.crowds.empty(); }

GlRenderer::GpuMesh GlRenderer::Upload(const MeshData& data) {
    GpuMesh mesh;
    glGenVertexArrays(1, &mesh.vao);
    glGenBuffers(1, &mesh.vbo);
    glGenBuffers(1, &mesh.ibo);
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<const void*>(24));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    mesh.indexCount = static_cast<int>(data.indices.size());
    // The instance attributes point into the pass's buffer, set at each draw.
    for (int i = 0; i < kInstanceAttributes; ++i) {
        GLuint loc = static_cast<GLuint>(kFirstInstanceAttribute + i);
        glEnableVertexAttribArray(loc);
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return mesh;
}

std::unique_ptr<GlRenderer> GlRenderer::Create(GlslTarget target, FontBake& fonts, std::string& error) {
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    if (!r->Init(target, fonts, error)) return nullptr;
    return r;
}

bool GlRenderer::Init(GlslTarget target, FontBake& fonts, std::string& error) {
    // The lit program's variants: what is beyond the sun's shadow map skips the map, whose lookup
    // is a good part of a software driver's cost for every pixel, and only textured draws sample.
    for (int shadow = 0; shadow < kShadowVariants; ++shadow)
        for (int textured = 0; textured < 2; ++textured) {
            const std::string defines = "#define SHADOW_TAPS " + std::to_string(kShadowTaps[shadow]) + "\n" +
                                        (textured ? "#define TEXTURED\n" : "");
            unsigned& program = litPrograms_[shadow][textured];
            program = CompileProgram(kLitShader, target, error, defines);
            if (!program) return false;
        }
    for (auto [program, sources] : {std::pair{&shadowProgram_, &kShadowShader},
                                    std::pair{&skyProgram_, &kSkyShader}, std::pair{&unlitProgram_, &kUnlitShader},
                                    std::pair{&presentProgram_, &kPresentShader},
                                    std::pair{&fxaaProgram_, &kFxaaShader}}) {
        *program = CompileProgram(*sources, target, error);
        if (!*program) return false;
    }
    for (int k = 0; k < kMeshKinds; ++k) meshes_.push_back(Upload(BuildMesh(static_cast<engine::MeshKind>(k))));
    meshes_.push_back(Upload(BuildTube(10)));
    meshes_.push_back(Upload(BuildTube(6)));
    meshes_.push_back(Upload(BuildSphere(6, 10)));
    meshes_.push_back(Upload(BuildSphere(4, 6)));
    meshes_.push_back(Upload(BuildCrowdFigure()));
    meshes_.push_back(Upload(BuildSphere(8, 12)));
    meshes_.push_back(Upload(BuildSphere(3, 4)));
    glGenVertexArrays(1, &emptyVao_);
    glGenVertexArrays(1, &lineVao_);
    glGenBuffers(1, &lineVbo_);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 28, reinterpret_cast<const void*>(12));
    glBindVertexArray(0);

    if (!fonts.Take(regular_, bold_, error)) return false;
    for (auto* font : {regular_.get(), bold_.get()}) {
        unsigned tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        // Mipmaps keep thin strokes of small text from dropping out between samples.
        UploadMipmapped(GL_R8, GL_RED, 1, Font::kAtlasSize, Font::kAtlasSize, font->atlas().data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        textures_[font == regular_.get() ? "font:regular" : "font:bold"] = tex;
    }
    painter_ = std::make_unique<UiPainter>();
    return painter_->Init(target, error);
}

GlRenderer::~GlRenderer() {
    for (GpuMesh& m : meshes_) {
        glDeleteVertexArrays(1, &m.vao);
        unsigned buffers[2] = {m.vbo, m.ibo};
        glDeleteBuffers(2, buffers);
    }
    if (!passBuffers_.empty()) glDeleteBuffers(static_cast<GLsizei>(passBuffers_.size()), passBuffers_.data());
    for (auto& [name, tex] : textures_) glDeleteTextures(1, &tex);
    for (auto& [name, t] : textureTargets_) {
        glDeleteFramebuffers(1, &t.framebuffer);
        glDeleteRenderbuffers(1, &t.depth);
    }
    if (sceneFbo_) glDeleteFramebuffers(1, &sceneFbo_);
    if (sceneColor_) glDeleteTextures(1, &sceneColor_);
    if (sceneDepth_) glDeleteRenderbuffers(1, &sceneDepth_);
    if (shadowFbo_) glDeleteFramebuffers(1, &shadowFbo_);
    if (shadowTexture_) glDeleteTextures(1, &shadowTexture_);
    glDeleteVertexArrays(1, &emptyVao_);
    glDeleteVertexArrays(1, &lineVao_);
    glDeleteBuffers(1, &lineVbo_);
    for (auto& variants : litPrograms_)
        for (unsigned p : variants)
            if (p) glDeleteProgram(p);
    for (unsigned p : {shadowProgram_, skyProgram_, unlitProgram_, presentProgram_, fxaaProgram_})
        if (p) glDeleteProgram(p);
}

void GlRenderer::ApplyQuality(int quality, float sceneScaleCap, int width, int height) {
    // Every level has the sun's shadows under the players. 0: a smaller scene image scaled up
    // and a coarse shadow map; 1: full size and a finer map; 2: that map read four times for
    // softer edges (a map twice as fine cost more than it showed), and FXAA smoothing the
    // picture's edges (4x multisampling cost a software driver more than the rest of the scene).
    if (quality != quality_) {
        quality_ = quality;
        fxaa_ = quality == 2;
        shadowVariant_ = quality == 2 ? 2 : 1;
        const int shadowSize = quality == 0 ? 512 : 1024;
        if (shadowSize != shadowSize_) {
            if (!shadowTexture_) glGenTextures(1, &shadowTexture_);
            shadowSize_ = shadowSize;
            glBindTexture(GL_TEXTURE_2D, shadowTexture_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            // Compared in the sampler and blended across the four nearest texels: a soft edge
            // for the price of one lookup.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            if (!shadowFbo_) {
                glGenFramebuffers(1, &shadowFbo_);
                glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
                glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
                GLenum none = GL_NONE;
                glDrawBuffers(1, &none);
                glReadBuffer(GL_NONE);
            }
        }
    }
    const float scale = std::min(quality == 0 ? 0.75f : 1.0f, sceneScaleCap);
    ResizeSceneTarget(std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * scale))),
                      std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * scale))));
}

void GlRenderer::ResizeSceneTarget(int width, int height) {
    if (sceneFbo_ && width == sceneWidth_ && height == sceneHeight_) return;
    sceneWidth_ = width;
    sceneHeight_ = height;
    if (!sceneFbo_) {
        glGenFramebuffers(1, &sceneFbo_);
        glGenTextures(1, &sceneColor_);
        glGenRenderbuffers(1, &sceneDepth_);
    }
    // A texture, so the present pass can filter it up to the target and smooth its edges.
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    AllocateScreenTexture(width, height);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // With a stencil, which marks where the sun's shadows can fall.
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH24_STENCIL8, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth_);
}

int GlRenderer::TextureIndex(const std::string& name) {
    if (name.empty()) return -1;
    auto it = textureIndex_.find(name);
    if (it != textureIndex_.end()) return it->second;
    const int index = static_cast<int>(textureNames_.size());
    textureNames_.push_back(name);
    textureIndex_[name] = index;
    return index;
}

void GlRenderer::Gather(const engine::RenderState& state) {
    items_.clear();
    const engine::Frustum sunMap(lightViewProjection_);
    auto add = [this, &sunMap](int mesh, Part part, const Mat4& model, Color color, const engine::Material* material,
                      int texture, float partRadius, bool castShadow) {
        DrawItem item;
        item.instance = MakeInstance(model, color, material);
        item.center = Vec3(model[3]);
        // The unit mesh spans half a unit each way along every axis.
        item.radius = 0.5f * std::sqrt(glm::dot(Vec3(model[0]), Vec3(model[0])) +
                                       glm::dot(Vec3(model[1]), Vec3(model[1])) +
                                       glm::dot(Vec3(model[2]), Vec3(model[2])));
        item.partRadius = partRadius;
        item.mesh = mesh;
        item.texture = texture;
        item.part = part;
        item.transparent = color.a < 0.999f;
        item.castsShadow = castShadow && !item.transparent;
        item.receivesShadow = sunMap.Overlaps(item.center, item.radius);
        item.wide = part == Part::Mesh && MaxExtent(model) >= kMaxCasterExtent;
        item.sequence = static_cast<std::uint32_t>(items_.size());
        items_.push_back(item);
    };
    // What the registries hold, already filtered to the active and enabled.
    drawList_.Collect(state);
    const int seatsTexture = TextureIndex(kEmptySeatsTexture);
    for (const engine::MeshRenderer* mesh : drawList_.meshes) {
        Vec3 size = mesh->size();
        if (mesh->mesh() == engine::MeshKind::Plane) size.y = 1.0f;
        Mat4 model = glm::scale(mesh->object().localToWorld(), size);
        // Where the crowd's figures sit on the stands, the stands show empty seats between them
        // instead of their own painted crowd.
        const std::string& texture = mesh->material().mainTexture;
        const int textureIndex = texture == kStandCrowdTexture && CrowdFiguresDrawn() ? seatsTexture
                                                                                        : TextureIndex(texture);
        add(static_cast<int>(mesh->mesh()), Part::Mesh, model, mesh->material().color, &mesh->material(),
            textureIndex, 0.0f, MaxExtent(model) < kMaxCasterExtent);
    }
    std::vector<Joint>& joints = joints_;
    figureStarts_.clear();
    for (const engine::SkinnedMeshRenderer* skin : drawList_.figures) {
        figureStarts_.push_back(items_.size());
        // The figure's own body segments, each a limb with a ball at either end.
        const Color kit = skin->material().color;
        // A kit texture is one flat cloth, so the limbs need no texture coordinates of their own.
        const int cloth = TextureIndex(skin->material().GetTexture("_MainTex"));
        joints.clear();
        // Where segments meet, one ball as wide as the widest of them covers the others.
        auto joint = [&joints](Vec3 at, float radius) {
            for (Joint& j : joints)
                if (glm::dot(j.at - at, j.at - at) < 1e-8f) {
                    j.radius = std::max(j.radius, radius);
                    return;
                }
            joints.push_back({at, radius});
        };
        for (const engine::BodySegment& segment : skin->segments) {
            if (!segment.from || !segment.from->activeInHierarchy()) continue;
            const Vec3 a = segment.from->position();
            const Vec3 b = segment.End();
            add(kLimbMesh, Part::Limb, LimbMatrix(a, b, segment.radius), kit, nullptr, cloth, segment.radius, true);
            joint(a, segment.radius);
            joint(b, segment.radius);
        }
        for (const Joint& j : joints)
            add(kSphereMesh, Part::Joint, glm::scale(glm::translate(Mat4(1.0f), j.at), Vec3(j.radius * 2.0f)), kit,
                nullptr, cloth, j.radius, true);
    }
    GatherShadowReach();
    GatherCrowds();
    // Small things first: what stands on the ground or hangs on a stand is drawn before it, so
    // the depth test spares the pixels it hides. Blended things keep the scene's order.
    std::sort(items_.begin(), items_.end(), [](const DrawItem& a, const DrawItem& b) {
        const float ka = a.transparent ? 0.0f : a.radius, kb = b.transparent ? 0.0f : b.radius;
        return ka < kb || (ka == kb && a.sequence < b.sequence);
    });
}

void GlRenderer::GatherShadowReach() {
    shadowReach_.clear();
    // A sun near the horizon casts shadows too long to bound usefully: then the wide receivers
    // take the lookup wherever they are in the map.
    shadowReachUsable_ = toSun_.y >= 0.2f;
    if (!shadowReachUsable_) return;
    engine::ShadowReachDef def;
    def.toSun = toSun_;
    def.floor = kShadowFloor;
    def.margin = kShadowReachMargin;
    // Only the wide receivers take their shadows through the boxes, so a box need not rise above
    // the highest of them: a bird's or a plane's shadow needs only a slab near the ground.
    def.top = kShadowFloor;
    for (const DrawItem& item : items_)
        if (item.wide && item.receivesShadow && !item.transparent) {
            const float* m = item.instance.model;
            def.top = std::max(def.top, item.center.y + 0.5f * (std::abs(m[1]) + std::abs(m[5]) + std::abs(m[9])));
        }
    auto reach = [this, &def](Vec3 lo, Vec3 hi) {
        DrawItem box{};
        const Mat4 model = engine::ShadowReachBox(lo, hi, def);
        box.instance = MakeInstance(model, {1, 1, 1, 1}, nullptr);
        box.center = Vec3(model[3]);
        box.radius = 0.5f * (glm::length(Vec3(model[0])) + glm::length(Vec3(model[1])) + glm::length(Vec3(model[2])));
        box.mesh = kBoxMesh;
        box.texture = -1;
        box.part = Part::Mesh;
        shadowReach_.push_back(box);
    };
    auto casts = [](const DrawItem& item) { return item.castsShadow && item.receivesShadow; };
    // The world box around an item's unit mesh, which spans half a unit each way on every axis.
    auto halfSize = [](const DrawItem& item) {
        const float* m = item.instance.model;
        return 0.5f * (glm::abs(Vec3(m[0], m[1], m[2])) + glm::abs(Vec3(m[4], m[5], m[6])) +
                       glm::abs(Vec3(m[8], m[9], m[10])));
    };
    // The meshes come first, each on its own; then each figure's pieces, boxed together.
    const size_t meshesEnd = figureStarts_.empty() ? items_.size() : figureStarts_.front();
    for (size_t i = 0; i < meshesEnd; ++i) {
        if (!casts(items_[i])) continue;
        const Vec3 half = halfSize(items_[i]);
        // Flat on the ground (the crease lines), a mesh's shadow hides under itself.
        if (half.y < kFlatCaster && items_[i].center.y < kFlatCaster) continue;
        reach(items_[i].center - half, items_[i].center + half);
    }
    for (size_t f = 0; f < figureStarts_.size(); ++f) {
        const size_t end = f + 1 < figureStarts_.size() ? figureStarts_[f + 1] : items_.size();
        Vec3 lo(1e30f), hi(-1e30f);
        for (size_t i = figureStarts_[f]; i < end; ++i)
            if (casts(items_[i])) {
                lo = glm::min(lo, items_[i].center - halfSize(items_[i]));
                hi = glm::max(hi, items_[i].center + halfSize(items_[i]));
            }
        if (lo.x <= hi.x) reach(lo, hi);
    }
}

void GlRenderer::GatherCrowds() {
    crowdSpans_.clear();
    for (const engine::CrowdRenderer* crowd : drawList_.crowds) {
        CrowdCache& cache = crowdCache_[crowd];
        cache.frame = frame_;
        const bool cheering = crowd->cheer > 0.0f;
        if (cache.revision != crowd->revision() || cheering || cache.cheered) {
            // Built once for the members as they are, so a frame only culls the blocks; during a
            // cheer every frame, each member up on his feet as the wave passes, and once more after.
            cache.revision = crowd->revision();
            cache.cheered = cheering;
            cache.instances.clear();
            for (const engine::CrowdMember& m : crowd->members()) {
                float height = m.height;
                if (cheering) {
                    const Vec3 from = m.position - crowd->waveCenter;
                    const float off = std::remainder(std::atan2(from.x, from.z) - crowd->waveBearing, 6.2831853f);
                    float crest = std::max(std::cos(off), 0.0f);
                    crest *= crest;
                    height *= 1.0f + crowd->cheer * (0.15f + 0.35f * crest * crest);
                }
                const Mat4 model = glm::scale(
                    glm::rotate(glm::translate(Mat4(1.0f), m.position), m.yaw, Vec3(0, 1, 0)), Vec3(height));
                Instance i = MakeInstance(model, {1, 1, 1, 1}, nullptr);
                i.uv[0] = static_cast<float>(((m.shirt % 8) + 8) % 8) / kCrowdShirts;
                i.uv[2] = 1.0f / kCrowdShirts;
                cache.instances.push_back(i);
            }
        }
        for (const engine::CrowdRenderer::Block& b : crowd->blocks())
            if (b.first + b.count <= cache.instances.size())
                crowdSpans_.push_back({cache.instances.data() + b.first, b.count, b.center, b.radius});
    }
    // Crowds gone from the scene leave the cache after a while, so one out of the list for a few
    // frames keeps its instances and its entry. Revisions are unique, so a new crowd where a
    // freed one lay never takes the old one's instances.
    for (auto it = crowdCache_.begin(); it != crowdCache_.end();)
        it = frame_ - it->second.frame <= kCrowdCacheFrames ? std::next(it) : crowdCache_.erase(it);
}

int GlRenderer::MeshFor(const DrawItem& item, const PassView& view) const {
    if (item.part == Part::Mesh) return item.mesh;
    float pixels = 0.0f;
    if (view.pixelsPerUnit > 0.0f) {
        const float w = (view.viewProjection * engine::Vec4(item.center, 1.0f)).w;
        pixels = item.partRadius * view.pixelsPerUnit / std::max(w, 1e-3f);
    }
    if (item.part == Part::Limb) return pixels >= kFineLimbPixels ? kLimbMesh : kCoarseLimbMesh;
    if (view.castersOnly) return kShadowJointMesh;
    if (pixels >= kFullJointPixels) return kSphereMesh;
    if (pixels >= kFineJointPixels) return kMidJointMesh;
    return pixels >= kCoarseJointPixels ? kCoarseJointMesh : kCoarsestJointMesh;
}

// A pass list gets room for everything that could fall into it, so a view that takes in more than
// before never grows it in the middle of play; it only grows when the gathered items do.
std::vector<GlRenderer::Instance>& GlRenderer::PassList(const BatchKey& key, size_t most) {
    std::vector<Instance>& list = passLists_[key];
    if (list.capacity() < most) list.reserve(most);
    return list;
}

void GlRenderer::PreparePass(const PassView& view) {
    for (auto& [key, list] : passLists_) list.clear();
    const engine::Frustum frustum(view.viewProjection);
    for (const DrawItem& item : items_) {
        if (view.castersOnly && !item.castsShadow) continue;
        // A camera's own picture cannot be read while it is drawn.
        if (item.texture >= 0 && item.texture == view.ownTexture) continue;
        if (!frustum.Overlaps(item.center, item.radius)) continue;
        // Depth alone needs no texture, so the shadow map's casters batch by mesh only.
        const bool shadowed = !view.castersOnly && item.receivesShadow;
        const Stage stage = shadowed && item.wide && !item.transparent ? Stage::WideReceiver : Stage::Scene;
        const BatchKey key{MeshFor(item, view), view.castersOnly ? -1 : item.texture, item.transparent, stage,
                           shadowed};
        PassList(key, items_.size()).push_back(item.instance);
    }
    if (view.stencilShadows) {
        const BatchKey reachKey{kBoxMesh, -1, false, Stage::ShadowReach, false};
        std::vector<Instance>& list = PassList(reachKey, shadowReach_.size());
        for (const DrawItem& box : shadowReach_)
            if (frustum.Overlaps(box.center, box.radius)) list.push_back(box.instance);
    }
    // Crowds are far from the players, so they neither cast into nor sit within the sun's map.
    if (!view.castersOnly && CrowdFiguresDrawn()) {
        const BatchKey crowdKey{kCrowdFigureMesh, TextureIndex("CrowdFigure"), false, Stage::Scene, false};
        size_t members = 0;
        for (const CrowdSpan& span : crowdSpans_) members += span.count;
        std::vector<Instance>& list = PassList(crowdKey, members);
        for (const CrowdSpan& span : crowdSpans_) {
            if (!frustum.Overlaps(span.center, span.radius)) continue;
            for (const Instance* member = span.first; member != span.first + span.count; ++member) {
                // A member's figure reaches a unit up its own axis: a sphere about its middle.
                const Vec3 up(member->model[4], member->model[5], member->model[6]);
                const Vec3 at = Vec3(member->model[12], member->model[13], member->model[14]) + up * 0.5f;
                if (!frustum.Overlaps(at, 0.6f * glm::length(up))) continue;
                list.push_back(*member);
                // The figure has one side: turned to the camera's side by mirroring it.
                const Vec3 right(member->model[0], member->model[1], member->model[2]);
                if (glm::dot(view.eye - at, right) < 0.0f)
                    for (int k = 0; k < 3; ++k) list.back().model[k] = -member->model[k];
            }
        }
    }
    passInstances_.clear();
    passBatches_.clear();
    for (const auto& [key, list] : passLists_) {
        if (list.empty()) continue;
        passBatches_.push_back({key, passInstances_.size(), list.size()});
        passInstances_.insert(passInstances_.end(), list.begin(), list.end());
    }
    // A buffer of its own for each pass of the frame: refilling one that a queued draw still
    // reads would make the driver finish that draw first.
    if (passCount_ == passBuffers_.size()) {
        passBuffers_.push_back(0);
        glGenBuffers(1, &passBuffers_.back());
    }
    passBuffer_ = passBuffers_[passCount_++];
    glBindBuffer(GL_ARRAY_BUFFER, passBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(passInstances_.size() * sizeof(Instance)),
                 passInstances_.data(), GL_STREAM_DRAW);
}

void GlRenderer::DrawInstances(const PassBatch& batch) {
    const GpuMesh& mesh = meshes_[static_cast<size_t>(batch.key.mesh)];
    glBindVertexArray(mesh.vao);
    glBindBuffer(GL_ARRAY_BUFFER, passBuffer_);
    const size_t base = batch.first * sizeof(Instance);
    for (int i = 0; i < kInstanceAttributes; ++i)
        glVertexAttribPointer(static_cast<GLuint>(kFirstInstanceAttribute + i), 4, GL_FLOAT, GL_FALSE,
                              sizeof(Instance), reinterpret_cast<const void*>(base + size_t(i) * 16));
    glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(batch.count));
    ++stats_.drawCalls;
    stats_.instances += static_cast<int>(batch.count);
}

void GlRenderer::AimSunMap() {
    // The middle of the ground, where the players, ball and stumps are.
    const Vec3 center{0.0f, 0.0f, 36.0f};
    const float extent = 62.0f;
    Mat4 view = glm::lookAt(center + toSun_ * 150.0f, center, Vec3(0, 1, 0));
    Mat4 projection = glm::ortho(-extent, extent, -extent, extent, 1.0f, 320.0f);
    lightViewProjection_ = projection * view;
}

void GlRenderer::DrawShadowMap() {
    PassView pass;
    pass.viewProjection = lightViewProjection_;
    pass.castersOnly = true;
    PreparePass(pass);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo_);
    glViewport(0, 0, shadowSize_, shadowSize_);
    glClear(GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    // Both faces go in, so thin pieces (bails, bat) still shadow; the offset keeps acne away.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(1.5f, 3.0f);
    glUseProgram(shadowProgram_);
    SetMat4(shadowProgram_, "uLightViewProjection", lightViewProjection_);
    for (const PassBatch& batch : passBatches_) DrawInstances(batch);
    glDisable(GL_POLYGON_OFFSET_FILL);
}

unsigned GlRenderer::LitProgram(bool shadowed, bool textured) const {
    return litPrograms_[shadowed ? shadowVariant_ : 0][textured ? 1 : 0];
}

void GlRenderer::DrawBatches(bool transparent, bool stencilShadows, const Mat4& viewProjection) {
    int bound = -2;
    unsigned tex = 0;
    auto draw = [&](const PassBatch& batch, bool shadowed) {
        if (batch.key.texture != bound) {
            bound = batch.key.texture;
            // A name no texture is generated for draws in the plain colour.
            tex = bound >= 0 ? Texture(textureNames_[static_cast<size_t>(bound)]) : 0;
            glActiveTexture(GL_TEXTURE1);
            glBindTexture(GL_TEXTURE_2D, tex);
        }
        glUseProgram(LitProgram(shadowed, tex != 0));
        DrawInstances(batch);
    };
    for (const PassBatch& batch : passBatches_) {
        if (batch.key.transparent != transparent) continue;
        if (batch.key.stage == Stage::ShadowReach) {
            // Into the stencil alone, every face whatever covers it: a receiver's pixel within a
            // box on screen may lie in its shadow.
            glUseProgram(shadowProgram_);
            SetMat4(shadowProgram_, "uLightViewProjection", viewProjection);
            glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
            glDepthMask(GL_FALSE);
            glDisable(GL_DEPTH_TEST);
            glDisable(GL_CULL_FACE);
            glEnable(GL_STENCIL_TEST);
            glStencilFunc(GL_ALWAYS, 1, 0xFF);
            glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
            DrawInstances(batch);
            glDisable(GL_STENCIL_TEST);
            glEnable(GL_CULL_FACE);
            glEnable(GL_DEPTH_TEST);
            glDepthMask(GL_TRUE);
            glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        } else if (batch.key.stage == Stage::WideReceiver && stencilShadows) {
            // Each pixel once: with the lookup inside the marked boxes, without it elsewhere. The
            // stencil test comes before the shading, so the pixels it fails cost next to nothing.
            glEnable(GL_STENCIL_TEST);
            glStencilMask(0);
            glStencilFunc(GL_EQUAL, 1, 0xFF);
            draw(batch, true);
            glStencilFunc(GL_NOTEQUAL, 1, 0xFF);
            draw(batch, false);
            glStencilMask(0xFF);
            glDisable(GL_STENCIL_TEST);
        } else if (batch.key.IsCrowd()) {
            // Mirrored members wind the other way; no face of theirs ever looks away.
            glDisable(GL_CULL_FACE);
            draw(batch, batch.key.shadowed);
            glEnable(GL_CULL_FACE);
        } else {
            draw(batch, batch.key.shadowed);
        }
    }
}

void GlRenderer::DrawCamera(engine::Camera& camera, engine::RenderState& state, unsigned framebuffer, int width,
                            int height, bool first, bool stencil) {
    const float aspect = static_cast<float>(width) / static_cast<float>(std::max(height, 1));
    const Mat4 projection = camera.projectionMatrix(aspect);
    const Mat4 viewProjection = projection * camera.viewMatrix();
    const Vec3 eye = camera.object().position();
    PassView pass;
    pass.viewProjection = viewProjection;
    pass.pixelsPerUnit = std::abs(projection[1][1]) * 0.5f * static_cast<float>(height);
    pass.stencilShadows = stencil && shadowReachUsable_;
    pass.eye = eye;
    if (!camera.targetTexture.empty()) pass.ownTexture = TextureIndex(camera.targetTexture);
    PreparePass(pass);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, width, height);
    glDepthMask(GL_TRUE);
    const GLbitfield depth = stencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : GL_DEPTH_BUFFER_BIT;
    if (first) {
        glClearColor(camera.clearColor.r, camera.clearColor.g, camera.clearColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | depth);
    } else {
        glClear(depth);
    }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // The view flips z, so outward faces arrive clockwise; a mirroring camera flips them back.
    glFrontFace(state.invertCulling() ? GL_CCW : GL_CW);
    // The variants this quality draws with: beyond the sun's map and within it, plain or textured.
    for (const unsigned program : {LitProgram(false, false), LitProgram(false, true), LitProgram(true, false),
                                   LitProgram(true, true)}) {
        glUseProgram(program);
        SetMat4(program, "uViewProjection", viewProjection);
        SetMat4(program, "uLightViewProjection", lightViewProjection_);
        SetVec3(program, "uLightDirection", toSun_);
        SetVec3(program, "uSunColor", sunColor_);
        SetVec3(program, "uSkyAmbient", sky_.skyAmbient);
        SetVec3(program, "uGroundAmbient", sky_.groundAmbient);
        SetVec3(program, "uRimColor", sky_.rim);
        SetVec3(program, "uFogColor", sky_.horizon);
        SetVec3(program, "uCameraPosition", eye);
        glUniform1f(glGetUniformLocation(program, "uFogDensity"), kFogDensity);
        glUniform1f(glGetUniformLocation(program, "uShadowTexel"), 1.0f / static_cast<float>(shadowSize_));
        glUniform1i(glGetUniformLocation(program, "uShadowMap"), 0);
        glUniform1i(glGetUniformLocation(program, "uMainTexture"), 1);
    }
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture_);
    glDisable(GL_BLEND);
    DrawBatches(false, pass.stencilShadows, viewProjection);
    MarkPass(RenderPass::Opaque);
    if (first) {
        // The sky goes behind the world at the far plane, after it, so the depth test leaves
        // only the uncovered pixels to shade.
        glDepthMask(GL_FALSE);
        glUseProgram(skyProgram_);
        SetMat4(skyProgram_, "uInverseViewProjection", glm::inverse(viewProjection));
        SetVec3(skyProgram_, "uLightDirection", toSun_);
        SetVec3(skyProgram_, "uHorizon", sky_.horizon);
        SetVec3(skyProgram_, "uZenith", sky_.zenith);
        // One triangle over the screen, wound one way whatever a camera's culling: drawn with
        // culling off, or a mirrored camera alone would show the sky.
        glDisable(GL_CULL_FACE);
        glBindVertexArray(emptyVao_);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        ++stats_.drawCalls;
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        MarkPass(RenderPass::Sky);
    }
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    DrawBatches(true, pass.stencilShadows, viewProjection);
    DrawTrailsAndLines(state, viewProjection, eye);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    MarkPass(RenderPass::Transparent);
}

void GlRenderer::BeginFrame(engine::RenderState& state) {
    stats_ = {};
    if (passTiming_) {
        glFinish();
        passMark_ = SteadySeconds();
        passCpuMark_ = ThreadCpuSeconds();
    }
    frameBegun_ = true;
    passCount_ = 0;
    ApplyQuality(state.qualityLevel(), state.sceneScaleCap(), target_.width, target_.height);
    toSun_ = kToSun;
    sunColor_ = kSunColor;
    for (const engine::Light* light : state.lights())
        if (light->IsActiveAndEnabled()) {
            toSun_ = -glm::normalize(light->direction());
            sunColor_ = Vec3(light->color.r, light->color.g, light->color.b) * light->intensity;
            break;
        }
    sky_ = SkyFor(toSun_, sunColor_);
    AimSunMap();
    const auto start = std::chrono::steady_clock::now();
    Gather(state);
    stats_.gatherSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    DrawShadowMap();
    MarkPass(RenderPass::Shadow);
    firstCamera_ = true;
}

void GlRenderer::Present() {
    const bool fullSize = sceneWidth_ == target_.width && sceneHeight_ == target_.height;
    // FXAA reads single texels: on a scene drawn smaller it would scale it up in blocks.
    const bool smooth = fxaa_ && fullSize;
    if (!smooth && fullSize) {
        // Same size and nothing to smooth: a copy, which the driver does without a shader.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneFbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, target_.framebuffer);
        glBlitFramebuffer(0, 0, sceneWidth_, sceneHeight_, 0, 0, target_.width, target_.height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
        ++stats_.drawCalls;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, target_.framebuffer);
    glViewport(0, 0, target_.width, target_.height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    const unsigned program = smooth ? fxaaProgram_ : presentProgram_;
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "uScene"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor_);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
}

GlRenderer::TextureTarget& GlRenderer::TargetOf(const engine::Camera& camera) {
    TextureTarget& t = textureTargets_[camera.targetTexture];
    const int w = std::clamp(camera.targetWidth, 1, 4096), h = std::clamp(camera.targetHeight, 1, 4096);
    if (t.framebuffer && t.width == w && t.height == h) return t;
    if (!t.framebuffer) {
        glGenFramebuffers(1, &t.framebuffer);
        glGenRenderbuffers(1, &t.depth);
        // A generated texture of the same name gives way to the camera's picture.
        auto old = textures_.find(camera.targetTexture);
        if (old != textures_.end() && old->second) glDeleteTextures(1, &old->second);
        glGenTextures(1, &t.color);
        textures_[camera.targetTexture] = t.color;
    }
    t.width = w;
    t.height = h;
    glBindTexture(GL_TEXTURE_2D, t.color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, 0, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    return t;
}

void GlRenderer::DrawTrailsAndLines(engine::RenderState& state, const Mat4& viewProjection, Vec3 eye) {
    using V = LineVertex;
    std::vector<V>& strips = stripVertices_;
    strips.clear();
    auto vertex = [](Vec3 p, Color c, float alpha) { return V{p.x, p.y, p.z, c.r, c.g, c.b, alpha}; };
    for (const engine::TrailRenderer* trail : drawList_.trails) {
        const auto& pts = trail->points();
        // From the ball back along its path, at most kTrailLength of it: a fast ball's whole
        // lifetime of points drew a stick, and a jump (a ball put back in the hand, or dropped
        // in from a lob's start) a line from the sky, which ends the streak instead.
        float travelled = 0.0f;
        for (size_t i = pts.size() - 1; i >= 1 && i < pts.size() && travelled < kTrailLength; --i) {
            Vec3 a = pts[i - 1].position, b = pts[i].position;
            Vec3 dir = b - a;
            const float length = glm::length(dir);
            if (length > kTrailJump) break;
            if (length < 1e-4f) continue;
            float reach = travelled + length;
            if (reach > kTrailLength) {
                a = b - dir * ((kTrailLength - travelled) / length);
                reach = kTrailLength;
            }
            const float nearFade = 1.0f - travelled / kTrailLength, farFade = 1.0f - reach / kTrailLength;
            travelled = reach;
            Vec3 side = glm::cross(glm::normalize(dir), glm::normalize(eye - b));
            if (glm::length(side) < 1e-4f) continue;
            side = glm::normalize(side);
            float life = std::max(trail->lifetime, 1e-3f);
            float fa = (1.0f - std::min(pts[i - 1].age / life, 1.0f)) * farFade;
            float fb = (1.0f - std::min(pts[i].age / life, 1.0f)) * nearFade;
            Vec3 sa = side * trail->width * 0.5f * fa, sb = side * trail->width * 0.5f * fb;
            float ca = trail->color.a * fa, cb = trail->color.a * fb;
            for (const V& v : {vertex(a - sa, trail->color, ca), vertex(b - sb, trail->color, cb),
                               vertex(b + sb, trail->color, cb), vertex(a - sa, trail->color, ca),
                               vertex(b + sb, trail->color, cb), vertex(a + sa, trail->color, ca)})
                strips.push_back(v);
        }
    }
    std::vector<V>* lines = lineVertices_;
    lines[0].clear();
    lines[1].clear();
    if (debugLines_)
        for (const engine::DebugLine& l : state.lines()) {
            lines[l.depthTest ? 0 : 1].push_back(vertex(l.from, l.color, l.color.a));
            lines[l.depthTest ? 0 : 1].push_back(vertex(l.to, l.color, l.color.a));
        }
    if (strips.empty() && lines[0].empty() && lines[1].empty()) return;
    glUseProgram(unlitProgram_);
    SetMat4(unlitProgram_, "uViewProjection", viewProjection);
    glBindVertexArray(lineVao_);
    glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
    glDisable(GL_CULL_FACE);
    auto draw = [this](const std::vector<V>& vs, GLenum mode) {
        if (vs.empty()) return;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vs.size() * sizeof(V)), vs.data(), GL_STREAM_DRAW);
        glDrawArrays(mode, 0, static_cast<GLsizei>(vs.size()));
        ++stats_.drawCalls;
    };
    draw(strips, GL_TRIANGLES);
    draw(lines[0], GL_LINES);
    glDisable(GL_DEPTH_TEST);
    draw(lines[1], GL_LINES);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
}

unsigned GlRenderer::Texture(const std::string& name) {
    auto it = textures_.find(name);
    if (it != textures_.end()) return it->second;
    TextureImage image = GenerateTexture(name);
    unsigned tex = 0;
    if (!image.pixels.empty()) {
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        UploadMipmapped(GL_RGBA8, GL_RGBA, 4, image.width, image.height, image.pixels.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }
    textures_[name] = tex;
    return tex;
}

void GlRenderer::MarkPass(RenderPass pass) {
    if (!passTiming_) return;
    glFinish();
    const double now = SteadySeconds();
    const double cpu = ThreadCpuSeconds();
    stats_.passSeconds[static_cast<int>(pass)] += now - passMark_;
    stats_.passCpuSeconds[static_cast<int>(pass)] += cpu - passCpuMark_;
    passMark_ = now;
    passCpuMark_ = cpu;
}


void GlRenderer::RenderCamera(engine::Camera& camera, engine::RenderState& state) {
    if (!enabled_ || target_.width <= 0 || target_.height <= 0) return;
    const long frame = camera.context().time->frameCount();
    if (frame != frame_ || !frameBegun_) {
        frame_ = frame;
        BeginFrame(state);
    }
    if (!camera.targetTexture.empty()) {
        // Its own picture, whole: sky and all, whatever else draws this frame.
        TextureTarget& t = TargetOf(camera);
        DrawCamera(camera, state, t.framebuffer, t.width, t.height, true, false);
        return;
    }
    DrawCamera(camera, state, sceneFbo_, sceneWidth_, sceneHeight_, firstCamera_, true);
    firstCamera_ = false;
}

void GlRenderer::FinishFrame(engine::Scene& scene, engine::RenderState& state, const PointerState& pointer,
                             const AdsOverlay& ads) {
    if (!enabled_ || target_.width <= 0 || target_.height <= 0) return;
    if (!frameBegun_) BeginFrame(state);
    if (firstCamera_) {
        // No camera drew: a plain sky colour rather than last frame's leftovers.
        glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo_);
        glViewport(0, 0, sceneWidth_, sceneHeight_);
        glClearColor(0.2f, 0.42f, 0.82f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    Present();
    MarkPass(RenderPass::Resolve);
    DrawUi(scene, target_, pointer, ads);
    MarkPass(RenderPass::Ui);
    frameBegun_ = false;
}

}  // namespace render
