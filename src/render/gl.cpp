/*
 * Defines each GL function pointer once, null until LoadGl fills it through the given loader, and
 * allocates screen-sized textures in the pixel order that suits the platform.
 */
#include "render/gl.h"

namespace render {

#define CRICKET_GL_DEFINE(type, name) type name = nullptr;
CRICKET_GL_FUNCTIONS(CRICKET_GL_DEFINE)
#undef CRICKET_GL_DEFINE

bool LoadGl(GlLoader loader, std::string& missing) {
// Stops at the first name the loader cannot give; pointers before it stay set, later ones are
// untouched.
#define CRICKET_GL_LOAD(type, fn)                                \
    fn = reinterpret_cast<type>(loader(#fn));                    \
    if (!fn) {                                                   \
        missing = #fn;                                           \
        return false;                                            \
    }
    CRICKET_GL_FUNCTIONS(CRICKET_GL_LOAD)
#undef CRICKET_GL_LOAD
    return true;
}

void AllocateScreenTexture(int width, int height) {
#ifdef __EMSCRIPTEN__
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
    // The unsized format lets the driver store the texture in the order the data comes in.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
#endif
}

}  // namespace render
