/*
 * Builds the screen root, scaled against the theme's surface size, with an oversized painted
 * background as its first child.
 */
#include "presentation/kit/Canvas.h"

#include "presentation/kit/Paint.h"
#include "presentation/navigation/ScreenScaler.h"
#include "runtime/ui/InterfaceScaler.h"

namespace veltrane::kit {

rt::GameObject* MakeCanvas(rt::World& world) {
    rt::GameObject* canvas = world.CreateObject("Canvas");
    canvas->SetTag("Canvas");
    canvas->SetLocalPosition({Theme::surfaceWidth / 2, Theme::surfaceHeight / 2, 0});
    canvas->SetSize({Theme::surfaceWidth, Theme::surfaceHeight});
    auto* scaler = canvas->AddComponent<rt::InterfaceScaler>();
    scaler->referenceSize = {Theme::surfaceWidth, Theme::surfaceHeight};
    scaler->matchWidthOrHeight = 1;
    canvas->AddComponent<ScreenScaler>();

    rt::GameObject* bg = world.CreateObject("Background", canvas);
    // Three widths by two heights, centred on the canvas, reaches one extra width on each side and
    // half a height above and below.
    bg->SetSize({Theme::surfaceWidth * 3, Theme::surfaceHeight * 2});
    auto* img = bg->AddComponent<rt::Image>();
    // The background is only paint and must not catch presses.
    img->raycastTarget = false;
    ApplyPaint(img, &Palette::background);
    return canvas;
}

}  // namespace veltrane::kit
