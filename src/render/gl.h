/*
 * Declares the GL functions as pointers in namespace render, all generated from a single list of
 * types and names. The same list is expanded again in gl.cpp, once to define the pointers and once
 * to load them, so the three cannot drift apart. LoadGl has to succeed before any GL call is made
 * through these names, AllocateScreenTexture included, because the pointers start out null. They
 * are shared by the whole program, so loading once serves every source file that includes this
 * header. With SDL's loader, a GL context should be created and current before LoadGl runs.
 */
#pragma once
// The GL entry points the renderer uses, loaded at run time through a loader the window gives
// (SDL_GL_GetProcAddress), so the program never links libGL. Only the subset shared by GL 3.3
// core and GLES 3.0 is listed, so the same calls serve the web build.
#include <GL/glcorearb.h>

#include <string>

// Each row pairs a pointer type from glcorearb.h with the exact GL name, and X decides what
// becomes of the pair. The name also serves as the string handed to the loader, so a misspelt one
// can compile and then fail in LoadGl, which reports it in `missing`. The type is not checked
// against the name: LoadGl casts whatever address it gets, and a wrong type would call the
// function with the wrong signature. To add a function, one row is enough, but it must exist in
// both GL versions, since a single null makes loading fail. Every row except the last needs its
// trailing backslash.
#define CRICKET_GL_FUNCTIONS(X)                                                      \
    X(PFNGLGETSTRINGPROC, glGetString)                                               \
    X(PFNGLGETINTEGERVPROC, glGetIntegerv)                                           \
    X(PFNGLGETERRORPROC, glGetError)                                                 \
    X(PFNGLVIEWPORTPROC, glViewport)                                                 \
    X(PFNGLSCISSORPROC, glScissor)                                                   \
    X(PFNGLCLEARPROC, glClear)                                                       \
    X(PFNGLCLEARCOLORPROC, glClearColor)                                             \
    X(PFNGLENABLEPROC, glEnable)                                                     \
    X(PFNGLDISABLEPROC, glDisable)                                                   \
    X(PFNGLBLENDFUNCSEPARATEPROC, glBlendFuncSeparate)                               \
    X(PFNGLDEPTHMASKPROC, glDepthMask)                                               \
    X(PFNGLDEPTHFUNCPROC, glDepthFunc)                                               \
    X(PFNGLCULLFACEPROC, glCullFace)                                                 \
    X(PFNGLCOLORMASKPROC, glColorMask)                                               \
    X(PFNGLSTENCILFUNCPROC, glStencilFunc)                                           \
    X(PFNGLSTENCILOPPROC, glStencilOp)                                               \
    X(PFNGLSTENCILMASKPROC, glStencilMask)                                           \
    X(PFNGLCLEARSTENCILPROC, glClearStencil)                                         \
    X(PFNGLFRONTFACEPROC, glFrontFace)                                               \
    X(PFNGLPOLYGONOFFSETPROC, glPolygonOffset)                                       \
    X(PFNGLREADPIXELSPROC, glReadPixels)                                             \
    X(PFNGLPIXELSTOREIPROC, glPixelStorei)                                           \
    X(PFNGLFINISHPROC, glFinish)                                                     \
    X(PFNGLGENBUFFERSPROC, glGenBuffers)                                             \
    X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                                       \
    X(PFNGLBINDBUFFERPROC, glBindBuffer)                                             \
    X(PFNGLBUFFERDATAPROC, glBufferData)                                             \
    X(PFNGLBUFFERSUBDATAPROC, glBufferSubData)                                       \
    X(PFNGLGENVERTEXARRAYSPROC, glGenVertexArrays)                                   \
    X(PFNGLDELETEVERTEXARRAYSPROC, glDeleteVertexArrays)                             \
    X(PFNGLBINDVERTEXARRAYPROC, glBindVertexArray)                                   \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)                   \
    X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)                           \
    X(PFNGLVERTEXATTRIBDIVISORPROC, glVertexAttribDivisor)                           \
    X(PFNGLCREATESHADERPROC, glCreateShader)                                         \
    X(PFNGLSHADERSOURCEPROC, glShaderSource)                                         \
    X(PFNGLCOMPILESHADERPROC, glCompileShader)                                       \
    X(PFNGLGETSHADERIVPROC, glGetShaderiv)                                           \
    X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                                 \
    X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                                       \
    X(PFNGLATTACHSHADERPROC, glAttachShader)                                         \
    X(PFNGLLINKPROGRAMPROC, glLinkProgram)                                           \
    X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                                         \
    X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                               \
    X(PFNGLDELETESHADERPROC, glDeleteShader)                                         \
    X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                                       \
    X(PFNGLUSEPROGRAMPROC, glUseProgram)                                             \
    X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                             \
    X(PFNGLUNIFORM1IPROC, glUniform1i)                                               \
    X(PFNGLUNIFORM1FPROC, glUniform1f)                                               \
    X(PFNGLUNIFORM2FPROC, glUniform2f)                                               \
    X(PFNGLUNIFORM3FPROC, glUniform3f)                                               \
    X(PFNGLUNIFORM4FPROC, glUniform4f)                                               \
    X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                                 \
    X(PFNGLGENTEXTURESPROC, glGenTextures)                                           \
    X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                                     \
    X(PFNGLBINDTEXTUREPROC, glBindTexture)                                           \
    X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                             \
    X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                                       \
    X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                                       \
    X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                                   \
    X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                             \
    X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                                   \
    X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)                         \
    X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)                     \
    X(PFNGLGENRENDERBUFFERSPROC, glGenRenderbuffers)                                 \
    X(PFNGLDELETERENDERBUFFERSPROC, glDeleteRenderbuffers)                           \
    X(PFNGLBINDRENDERBUFFERPROC, glBindRenderbuffer)                                 \
    X(PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC, glRenderbufferStorageMultisample)     \
    X(PFNGLFRAMEBUFFERRENDERBUFFERPROC, glFramebufferRenderbuffer)                   \
    X(PFNGLBLITFRAMEBUFFERPROC, glBlitFramebuffer)                                   \
    X(PFNGLREADBUFFERPROC, glReadBuffer)                                             \
    X(PFNGLDRAWBUFFERSPROC, glDrawBuffers)                                           \
    X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                             \
    X(PFNGLDRAWELEMENTSPROC, glDrawElements)                                         \
    X(PFNGLDRAWELEMENTSINSTANCEDPROC, glDrawElementsInstanced)

namespace render {

// `extern` makes this a declaration only; the storage is in gl.cpp. Without it, each source file
// including the header would define its own pointers and the link would fail on duplicates. The
// helper macro is undefined again straight after use so that it does not leak into the including
// files, while CRICKET_GL_FUNCTIONS stays defined because gl.cpp needs it for its own two
// expansions.
#define CRICKET_GL_DECLARE(type, name) extern type name;
// The row for glClear, for instance, becomes `extern PFNGLCLEARPROC glClear;`. As the pointers
// live in namespace render, code inside it calls them by their plain GL names, and code elsewhere
// has to write render::glClear or bring the name in. After a failed LoadGl some of them may still
// be null, so its result has to be checked before anything is drawn.
CRICKET_GL_FUNCTIONS(CRICKET_GL_DECLARE)
#undef CRICKET_GL_DECLARE

using GlLoader = void* (*)(const char* name);
// Loads every entry point; false with the first missing name in `missing`.
bool LoadGl(GlLoader loader, std::string& missing);

// Gives the bound 2D texture room for a picture of that size that is drawn into and then copied
// or scaled onto the screen. On the desktop it is kept in the byte order of the window's own
// pixels (blue first): Mesa's software driver then copies, scales and blends it on its fast path
// for plain texture lookups, at about a third of the cost. GLES has no such order for textures.
void AllocateScreenTexture(int width, int height);

}  // namespace render
