#pragma once
// Every SDL test runs without a display or a sound server.
#include <cstdlib>

namespace sdltest {
inline void UseDummyDrivers() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}
}  // namespace sdltest
