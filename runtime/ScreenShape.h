#pragma once
// The shape of the window the world is shown in, in pixels, and its changes as they happen
// (a resize, a turn to full screen). The backend sets it; layouts that follow the window's
// shape listen. Unknown (0 x 0) until a backend sets it: the reference portrait then.
#include "runtime/EventChannel.h"

namespace rt {

class World;

class ScreenShape {
public:
    static ScreenShape& Of(World& world);

    int Width() const { return width; }
    int Height() const { return height; }
    /// Wider than tall.
    bool Landscape() const { return width > height; }
    /// Raises `changed` when the size is a new one.
    void Set(int w, int h);

    EventChannel<> changed;

private:
    int width = 0, height = 0;
};

}  // namespace rt
