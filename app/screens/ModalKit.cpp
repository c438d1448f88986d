/*
 * Three building steps for modal panels: Veil and Window both work on the panel's root, one sizing
 * and painting it, the other adding a card below it and the component that slides that card, while
 * MakeIconImage adds pictures to any parent.
 */
#include "app/screens/ModalKit.h"

#include "app/screens/ScreenKit.h"
#include "presentation/Theme.h"
#include "presentation/panels/PanelDisplayControl.h"
#include "runtime/ui/BackKeyTarget.h"

namespace veltrane::screens {

void Veil(rt::GameObject& root) {
    root.SetSize({Theme::surfaceWidth * 3, Theme::surfaceHeight * 2});
    ApplyPaint(root.AddComponent<rt::Image>(), &Palette::dim);
    root.AddComponent<rt::BackKeyTarget>();  // the panel sets its close action or marks its close button
}

rt::GameObject* Window(rt::GameObject& root, rt::Vec2 size, PanelDirection from) {
    rt::GameObject* window =
        MakeCard(&root, "Window", {0, 0}, size, &Palette::surface, Theme::panelCorner, false)->Object();
    auto* slide = root.AddComponent<PanelDisplayControl>();
    slide->myWindow = window;
    slide->enterFrom = from;
    slide->exitTo = from;
    // Zero matches the position the card was built at.
    slide->settlePoint = 0;
    slide->restPoint = 1500;
    return window;
}

rt::Image* MakeIconImage(rt::GameObject* parent, const std::string& sprite, rt::Vec2 position, float size,
                         const Paint& paint) {
    rt::GameObject* icon = parent->GetWorld().CreateObject("Icon", parent);
    icon->SetLocalPosition({position.x, position.y, 0});
    icon->SetSize({size, size});
    // The default colour is only a starting value; ApplyPaint below sets the one the caller asked
    // for.
    auto* image = icon->AddComponent<rt::Image>(rt::Color{}, sprite);
    image->raycastTarget = false;
    ApplyPaint(image, paint);
    return image;
}

}  // namespace veltrane::screens
