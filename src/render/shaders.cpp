/*
 * Holds the GLSL text for the scene, its shadows, the sky, lines, the final picture and the
 * widgets, and turns a vertex and fragment pair into a linked GL program. The sources carry no
 * version line: CompileProgram puts ShaderHeader's text and the caller's defines before both
 * stages, so one source serves desktop GL and WebGL and can be built in several variants. Each
 * stage goes through Compile, and a failure there or in linking comes back as program 0 with the
 * driver's message. Vertex inputs have fixed locations that the vertex arrays must match, while
 * uniforms are found by name in each program.
 */
#include "render/shaders.h"

#include <vector>

#include "render/gl.h"

namespace render {

// GLSL wants the version directive before anything else, so this text has to lead the source,
// ahead of any defines.
std::string ShaderHeader(GlslTarget target) {
    // GLSL ES gives fragment shaders no default precision for floats, nor any stage one for shadow
    // samplers, so without these lines the lit shader would not compile. Integers there would
    // default to medium precision.
    if (target == GlslTarget::WebGles300) return "#version 300 es\nprecision highp float;\nprecision highp int;\nprecision highp sampler2DShadow;\n";
    return "#version 330 core\n";
}

// SHADOW_TAPS has to come from the defines, since GLSL does not read an unset name in #if as 0 the
// way C does. Diffuse is 1 facing the sun, 0.2 edge on (0.25 * 0.8) and 0 once facing reaches
// -0.25. The bias is doubled because clip depth spans 2, and multiplied by w so that the divide in
// Shadow leaves 0.0015 facing the sun and 0.0035 edge on. Points outside the map count as lit. A
// texel of 0.5 is squared to 0.25, and under a light of 1 without fog the closing square root
// returns 0.5.
const ShaderSources kLitShader{R"(
// Variants by define: SHADOW_TAPS 0 (beyond the sun's map), 1 or 4 lookups of it; TEXTURED for a
// main texture. A software driver runs every branch for every pixel, so what a draw does not
// need is compiled out, varyings included. The light is worked out at the vertices: exact on
// the flat faces that fill most of the screen, and smooth on the figures' many-sided pieces.
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUvTransform;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
uniform vec3 uLightDirection;
uniform vec3 uSunColor;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform vec3 uRimColor;
uniform vec3 uCameraPosition;
out vec3 vWorld;
// The colour lit by the sun (all the light, without a shadow map), and its alpha.
out vec4 vSunlit;
#if SHADOW_TAPS > 0
out vec3 vAmbient;
out vec4 vLightSpace;
#endif
#ifdef TEXTURED
out vec2 vUv;
#endif
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vec3 n = normalize(mat3(model) * aNormal);
    // Wrapped diffuse keeps the shadowed side soft instead of black. Instance colours arrive
    // already in linear space.
    float facing = dot(n, uLightDirection);
    float diffuse = clamp((facing + 0.25) * 0.8, 0.0, 1.0);
    vec3 ambient = iColor.rgb * mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    // Rim light where an upright surface turns away from the eye: the figures' outlines. Level
    // ground and roofs take none.
    float edge = 1.0 - clamp(dot(n, normalize(uCameraPosition - world.xyz)), 0.0, 1.0);
    ambient += iColor.rgb * uRimColor * (edge * edge * edge * (1.0 - abs(n.y)));
#if SHADOW_TAPS > 0
    vSunlit = vec4(iColor.rgb * uSunColor * diffuse, iColor.a);
    vAmbient = ambient;
    // The depth bias grows as the surface turns from the sun, and travels in w.
    vLightSpace = uLightViewProjection * world;
    vLightSpace.z -= (0.0015 + 0.002 * (1.0 - max(facing, 0.0))) * 2.0 * vLightSpace.w;
#else
    vSunlit = vec4(iColor.rgb * uSunColor * diffuse + ambient, iColor.a);
#endif
#ifdef TEXTURED
    vUv = aUv * iUvTransform.zw + iUvTransform.xy;
#endif
    gl_Position = uViewProjection * world;
}
)",
                              R"(
in vec3 vWorld;
in vec4 vSunlit;
#if SHADOW_TAPS > 0
in vec3 vAmbient;
in vec4 vLightSpace;
#endif
#ifdef TEXTURED
in vec2 vUv;
#endif
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uCameraPosition;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform sampler2D uMainTexture;
out vec4 fragColor;

#if SHADOW_TAPS > 0
float Shadow() {
    vec3 p = vLightSpace.xyz / vLightSpace.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Each tap compares four texels and blends them bilinearly; four taps half a texel apart
    // make a wider and smoother edge.
#if SHADOW_TAPS == 1
    return texture(uShadowMap, p);
#else
    float h = 0.5 * uShadowTexel;
    return 0.25 * (texture(uShadowMap, p + vec3(-h, -h, 0.0)) + texture(uShadowMap, p + vec3(h, -h, 0.0)) +
                   texture(uShadowMap, p + vec3(-h, h, 0.0)) + texture(uShadowMap, p + vec3(h, h, 0.0)));
#endif
}
#endif

void main() {
#if SHADOW_TAPS > 0
    vec3 color = vSunlit.rgb * Shadow() + vAmbient;
#else
    vec3 color = vSunlit.rgb;
#endif
    float alpha = vSunlit.a;
#ifdef TEXTURED
    // Textures are sRGB, squared as a close, cheap stand-in for the 2.2 curve.
    vec4 t = texture(uMainTexture, vUv);
    color *= t.rgb * t.rgb;
    alpha *= t.a;
#endif
    vec3 toEye = vWorld - uCameraPosition;
    float d2 = dot(toEye, toEye) * uFogDensity * uFogDensity;
    color = mix(color, uFogColor, 1.0 - exp(-d2));
    // Back to sRGB for the screen.
    fragColor = vec4(sqrt(clamp(color, 0.0, 1.0)), alpha);
}
)"};

// Position and model rows sit at the same locations as in the lit shader, so one vertex array fits
// both. Only the depth matters to the later lookup; the colour is a constant. The bias is applied
// on the lit shader's side alone, so depths here are the true ones.
const ShaderSources kShadowShader{R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
uniform mat4 uLightViewProjection;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    gl_Position = uLightViewProjection * model * vec4(aPosition, 1.0);
}
)",
                                 R"(
out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)"};

const ShaderSources kSkyShader{R"(
uniform mat4 uInverseViewProjection;
out vec3 vDirection;
void main() {
    // One triangle over the whole screen. The ray from the near plane to the far one is linear
    // across the screen, so each corner's ray is worked out here and the pixels interpolate it.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInverseViewProjection * vec4(p, -1.0, 1.0);
    vec4 b = uInverseViewProjection * vec4(p, 1.0, 1.0);
    vDirection = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)",
                               R"(
in vec3 vDirection;
uniform vec3 uLightDirection;
uniform vec3 uHorizon;
uniform vec3 uZenith;
out vec4 fragColor;
void main() {
    vec3 dir = normalize(vDirection);
    float up = sqrt(clamp(dir.y, 0.0, 1.0));
    vec3 color = mix(uHorizon, uZenith, up);
    float sun = max(dot(dir, uLightDirection), 0.0);
    float glow = sun * sun;
    glow *= glow;
    glow *= glow;
    color += vec3(1.0, 0.9, 0.7) * (glow * 0.12 + smoothstep(0.9995, 0.9998, sun) * 2.0);
    fragColor = vec4(sqrt(clamp(color, 0.0, 1.0)), 1.0);
}
)"};

// Positions are already in world space, and location 1 is a four-part colour here, not the lit
// shader's normal, so this needs a vertex array of its own. Colours go out with no light, fog or
// square root, so they must be given as screen values rather than linear ones.
const ShaderSources kUnlitShader{R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProjection;
out vec4 vColor;
void main() {
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)",
                                 R"(
in vec4 vColor;
out vec4 fragColor;
void main() { fragColor = vColor; }
)"};

// One triangle over the whole target, its texture coordinates 0 to 1 across the screen.
#define CRICKET_FULL_SCREEN_VERTEX                                                          \
    "out vec2 vUv;\n"                                                                      \
    "void main() {\n"                                                                      \
    "    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;\n" \
    "    vUv = p * 0.5 + 0.5;\n"                                                           \
    "    gl_Position = vec4(p, 0.0, 1.0);\n"                                               \
    "}\n"

// The triangle's far corners carry coordinates of 2 (3 * 0.5 + 0.5), which interpolate to exactly
// 1 at the screen's edge. Where scene and target differ in size, the scene texture's own filter
// does the scaling.
const ShaderSources kPresentShader{CRICKET_FULL_SCREEN_VERTEX, R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
// The scene's alpha is 1 everywhere (opaque draws, and blends that keep the destination's), so
// the texel goes as it is: Mesa's software driver takes its fast path for a plain lookup, and for
// one that replaces alpha (in 22.3) swaps red and blue.
void main() { fragColor = texture(uScene, vUv); }
)"};

// Take a level edge, luma 0 in the row at y - 1 and 1 at y + 1: dir is (2, 0), reduce 0.0625 and
// scale 16, so dir.x is clamped from 32 to 8 and d is 1.33. The taps fall 1.33 texels either side:
// the first mixes texels -2 and -1 by 0.67, the second 1 and 2 by 0.33. The floor of 1/128 in
// reduce prevents a division by zero. Pixels whose contrast is under 0.04, or 12% of the brightest
// luma if that is more, keep their colour.
const ShaderSources kFxaaShader{CRICKET_FULL_SCREEN_VERTEX, R"(
in vec2 vUv;
uniform sampler2D uScene;
out vec4 fragColor;
float Luma(vec3 c) { return dot(c, vec3(0.299, 0.587, 0.114)); }
vec3 At(ivec2 p, ivec2 last) { return texelFetch(uScene, clamp(p, ivec2(0), last), 0).rgb; }
void main() {
    // Fast approximate anti-aliasing: where the luma around a pixel changes, blend along the
    // edge it finds. Every lookup reads single texels, which a software driver fetches for a
    // quarter of a filtered lookup's cost.
    ivec2 size = textureSize(uScene, 0);
    ivec2 last = size - 1;
    ivec2 c = ivec2(vUv * vec2(size));
    vec3 rgbM = At(c, last);
    float lumaNW = Luma(At(c + ivec2(-1, -1), last));
    float lumaNE = Luma(At(c + ivec2(1, -1), last));
    float lumaSW = Luma(At(c + ivec2(-1, 1), last));
    float lumaSE = Luma(At(c + ivec2(1, 1), last));
    float lumaM = Luma(rgbM);
    float lumaMin = min(lumaM, min(min(lumaNW, lumaNE), min(lumaSW, lumaSE)));
    float lumaMax = max(lumaM, max(max(lumaNW, lumaNE), max(lumaSW, lumaSE)));
    vec2 dir = vec2((lumaSW + lumaSE) - (lumaNW + lumaNE), (lumaNW + lumaSW) - (lumaNE + lumaSE));
    float reduce = max((lumaNW + lumaNE + lumaSW + lumaSE) * (0.25 / 8.0), 1.0 / 128.0);
    float scale = 1.0 / (min(abs(dir.x), abs(dir.y)) + reduce);
    dir = clamp(dir * scale, vec2(-8.0), vec2(8.0));
    // Two taps a sixth of the way either side along the edge, on its main axis only: each then
    // blends two texels of a row or a column, read whole.
    bool alongX = abs(dir.x) >= abs(dir.y);
    ivec2 axis = alongX ? ivec2(1, 0) : ivec2(0, 1);
    float d = (alongX ? dir.x : dir.y) * (1.0 / 6.0);
    float before = floor(-d), after = floor(d);
    ivec2 p0 = c + axis * int(before), p1 = c + axis * int(after);
    vec3 rgbA = 0.5 * (mix(At(p0, last), At(p0 + axis, last), -d - before) +
                       mix(At(p1, last), At(p1 + axis, last), d - after));
    bool even = lumaMax - lumaMin < max(0.04, lumaMax * 0.12);
    fragColor = vec4(even ? rgbM : rgbA, 1.0);
}
)"};

#undef CRICKET_FULL_SCREEN_VERTEX

// Positions share uScreen's units with y downward: (0, 0) becomes (-1, 1), the top left. Box takes
// the signed distance to the rounded edge, with aLocal measured from the centre, and fades over
// one pixel. With half size (50, 20) and radius 8, local (50, 0) gives q (8, -12), distance 0 and
// alpha 0.5. A glyph's edge lies at 0.5 in its texture, so a growth of 0.2 moves it out to 0.3.
// Adding 0.5 before the int cast keeps an interpolated 1.9999 from becoming kind 1. BOXES and
// GLYPHS ignore the kind, so such a draw must not mix kinds.
const ShaderSources kUiShader{R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aLocal;
layout(location = 4) in vec4 aShape;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
out vec4 vShape;
void main() {
    vUv = aUv;
    vColor = aColor;
    vLocal = aLocal;
    vShape = aShape;
    vec2 p = aPosition / uScreen * 2.0 - 1.0;
    gl_Position = vec4(p.x, -p.y, 0.0, 1.0);
}
)",
                              R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
in vec4 vShape;
uniform sampler2D uTexture;
out vec4 fragColor;
// vShape: x = kind (0 rounded box, 1 distance-field glyph, 2 image), y = corner radius or how far
// a glyph grows past its edge (an outline), zw = half size of the box in pixels.
// A draw of boxes alone (BOXES) or glyphs alone (GLYPHS) compiles out the other kinds: a
// software driver runs every branch for every pixel.
vec4 Glyph() {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d), 1e-4) * 0.75;
    float edge = 0.5 - vShape.y;
    float a = smoothstep(edge - w, edge + w, d);
    return vec4(vColor.rgb, vColor.a * a);
}
vec4 Box(vec4 color) {
    vec2 q = abs(vLocal) - vShape.zw + vShape.y;
    float d = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.y;
    float a = clamp(0.5 - d, 0.0, 1.0);
    return vec4(color.rgb, color.a * a);
}
void main() {
#if defined(GLYPHS)
    fragColor = Glyph();
#elif defined(BOXES)
    fragColor = Box(vColor);
#else
    int kind = int(vShape.x + 0.5);
    if (kind == 1) {
        fragColor = Glyph();
        return;
    }
    vec4 color = vColor;
    if (kind == 2) color *= texture(uTexture, vUv);
    fragColor = Box(color);
#endif
}
)"};

namespace {

// Returns a shader the caller must delete, or 0 with the stage and the driver's log in `error`. On
// success `error` is left as it was.
unsigned Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    // A null length array makes GL read up to the terminating zero. GL copies the text, so
    // `source` need not outlive the call.
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        // GL cuts a longer log to fit, terminator included, and the zero fill leaves an empty
        // string if nothing is written.
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") + " shader: " + log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Each define must be a whole line ending in a newline, such as "#define SHADOW_TAPS 4\n#define
// TEXTURED\n"; otherwise the full-screen vertex source's first declaration would join the
// directive. The returned program belongs to the caller.
unsigned CompileProgram(const ShaderSources& sources, GlslTarget target, std::string& error,
                        const std::string& defines) {
    // Both stages get the same defines, so the varyings one writes are those the other reads.
    const std::string header = ShaderHeader(target) + defines;
    GLuint vs = Compile(GL_VERTEX_SHADER, header + sources.vertex, error);
    if (!vs) return 0;
    GLuint fs = Compile(GL_FRAGMENT_SHADER, header + sources.fragment, error);
    if (!fs) {
        // No program holds the vertex shader yet, so it has to be freed here.
        glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL keeps it until the program goes, so nothing is
    // left to free separately, whether linking succeeds or fails.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // Stages that compile alone can still fail here, for instance when a varying's type differs
    // between them.
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        error = std::string("link: ") + log;
        glDeleteProgram(program);
        return 0;
    }
    // Samplers all start at texture unit 0. A lit variant with both shadows and a texture needs
    // them set to different units before drawing, as GL refuses two sampler types on one unit.
    return program;
}

}  // namespace render
