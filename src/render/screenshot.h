#pragma once
// A frame drawn into an image of its own and written out as a PNG.
#include <functional>
#include <string>
#include <vector>

#include "render/renderer.h"

namespace render {

// Makes an offscreen target of width x height, has `draw` render a frame into it and reads it
// back: RGBA rows, top row first.
std::vector<unsigned char> CaptureFrame(int width, int height, const std::function<void(const FrameTarget&)>& draw);
bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba);

}  // namespace render
