#include "render/screenshot.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>

#include "render/gl.h"

namespace render {

std::vector<unsigned char> CaptureFrame(int width, int height, const std::function<void(const FrameTarget&)>& draw) {
    // Stored as the window's own pixels are, so the driver draws the picture as it draws the
    // window's.
    unsigned fbo = 0, color = 0;
    glGenFramebuffers(1, &fbo);
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    AllocateScreenTexture(width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    draw({fbo, width, height});
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &color);
    // GL rows run bottom up.
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<unsigned char> row(stride);
    for (int y = 0; y < height / 2; ++y) {
        unsigned char* a = &pixels[static_cast<size_t>(y) * stride];
        unsigned char* b = &pixels[static_cast<size_t>(height - 1 - y) * stride];
        std::memcpy(row.data(), a, stride);
        std::memcpy(a, b, stride);
        std::memcpy(b, row.data(), stride);
    }
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    return pixels;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
    // Light compression: a screenshot is written once and read by people and CI, not shipped.
    stbi_write_png_compression_level = 2;
    // One filter for every row instead of trying all five per row: a fifth of the filtering work.
    stbi_write_force_png_filter = 1;
    return stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace render
