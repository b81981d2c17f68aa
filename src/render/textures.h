#pragma once
// Textures made in code, by the name a material or image asks for. There are no image files.
#include <string>
#include <vector>

namespace render {

struct TextureImage {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels;  // RGBA8
};

// "Grass" (soft blades), "Crowd" (rows of faces and shirts), "Checker", kits, "AdTicker", and the
// "golden_star" sprite (clear around the star); anything else is empty,
// and the surface is drawn in its plain colour.
TextureImage GenerateTexture(const std::string& name);

}  // namespace render
