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

// Uploads `pixels` (`channels` bytes a texel, rows tightly packed) and every smaller level,
// box-filtered here, to the bound 2D texture. The driver's own mipmap generation runs a shader,
// which costs a software driver a shader compile (a tenth of a second) at start-up.
void UploadMipmapped(unsigned internalFormat, unsigned format, int channels, int width, int height,
                     const unsigned char* pixels);

}  // namespace render
