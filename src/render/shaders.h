#pragma once
// GL programs. Sources are written in the GLES 3.0 subset without a #version line; the line
// (and the precision defaults the web needs) is prepended when they are compiled.
#include <string>

namespace render {

enum class GlslTarget { Desktop330, WebGles300 };

std::string ShaderHeader(GlslTarget target);

struct ShaderSources {
    const char* vertex;
    const char* fragment;
};

// Lit, fogged and instanced: the world; with SHADOWED defined, in the sun's shadow map too.
extern const ShaderSources kLitShader;
// Depth only, instanced: the shadow map.
extern const ShaderSources kShadowShader;
// The sky dome behind everything, from the inverse view-projection.
extern const ShaderSources kSkyShader;
// Vertex-coloured lines and strips, blended: trails and debug lines.
extern const ShaderSources kUnlitShader;
// The scene image onto the screen: a plain (scaled) copy, or smoothed by FXAA.
extern const ShaderSources kPresentShader;
extern const ShaderSources kFxaaShader;
// Screen-space widgets: rounded rectangles, signed-distance text, images.
extern const ShaderSources kUiShader;

// Compiles and links, with `defines` (lines of #define) after the #version line; 0 and a
// message in `error` on failure.
unsigned CompileProgram(const ShaderSources& sources, GlslTarget target, std::string& error,
                        const std::string& defines = "");

}  // namespace render
