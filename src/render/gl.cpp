/*
 * Defines a pointer for each entry of CRICKET_GL_FUNCTIONS, null until LoadGl fills them in list
 * order; it stops at the first name the loader cannot resolve, leaving the later ones null.
 */
#include "render/gl.h"

namespace render {

#define CRICKET_GL_DEFINE(type, name) type name = nullptr;
CRICKET_GL_FUNCTIONS(CRICKET_GL_DEFINE)
#undef CRICKET_GL_DEFINE

bool LoadGl(GlLoader loader, std::string& missing) {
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

}  // namespace render
