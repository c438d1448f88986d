#include "runtime/ScreenShape.h"

#include "runtime/World.h"

namespace rt {

ScreenShape& ScreenShape::Of(World& world) { return world.Local<ScreenShape>(); }

void ScreenShape::Set(int w, int h) {
    if (w == width && h == height) return;
    width = w;
    height = h;
    changed.Invoke();
}

}  // namespace rt
