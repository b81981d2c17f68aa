#pragma once
// A frame drawn into an image of its own and written out as a PNG.
#include <string>
#include <vector>

#include "render/renderer.h"

namespace render {

// Renders one frame at width x height into an offscreen target; RGBA rows, top row first.
std::vector<unsigned char> CaptureFrame(Renderer& renderer, engine::Scene& scene, engine::RenderState& state,
                                        int width, int height, const AdsOverlay& ads);
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace render
