// The launcher window's X class (WM_CLASS), by which docks and task switchers group and
// name windows. SDL's X11 driver takes it from the environment variable
// SDL_VIDEO_X11_WMCLASS when video starts, or else from the program's name, which for a
// host in a script interpreter is the interpreter's ("python3.11").
#include <SDL.h>

#include <cstdlib>

#include "frame.h"

namespace {

constexpr const char *kClassVariable = "SDL_VIDEO_X11_WMCLASS";
constexpr const char *kWindowClass = "VorlaRecomp";  // the name and the class

} // namespace

int start_video_named() {
#if defined(_WIN32)
    return SDL_InitSubSystem(SDL_INIT_VIDEO);
#else
    // A host that set the variable chose its own class. Otherwise it is set only while
    // video starts, so the process environment stays as the host had it.
    const bool host_chose = std::getenv(kClassVariable) != nullptr;
    if (!host_chose) setenv(kClassVariable, kWindowClass, 1);
    const int result = SDL_InitSubSystem(SDL_INIT_VIDEO);
    if (!host_chose) unsetenv(kClassVariable);
    return result;
#endif
}
