#pragma once
// The one place that picks the GL headers. Include only from .cpp files of engine/render and engine/ui.
// Desktop: OpenGL 3.3 core through libepoxy (works under GLX and EGL). Android and the browser (WebGL 2):
// GLES 3.0 directly.
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
#include <GLES3/gl3.h>
#define ENGINE_GLES 1
#else
#include <epoxy/gl.h>
#define ENGINE_GLES 0
#endif
