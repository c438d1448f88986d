/*
 * Builds an accent bar under the window and slides it sideways by tween; the component sits on the
 * window and reaches the bar through a reference.
 */
#include "presentation/kit/TabMarker.h"

#include "presentation/Theme.h"
#include "presentation/kit/Paint.h"
#include "runtime/World.h"
#include "runtime/ui/Image.h"

namespace veltrane::kit {

void TabMarker::Show(int tab) {
    rt::GameObject* m = marker.Get();
    // The index is checked while still signed, so a negative one never reaches the size_t cast;
    // with three tabs, 0 to 2 pass and 3 is ignored.
    if (!m || tab < 0 || tab >= static_cast<int>(tabX.size())) return;
    GetWorld().Tweens().MoveLocal(m, {tabX[static_cast<size_t>(tab)], m->LocalPosition().y, 0}, 0.2f);
}

void TabMarker::Start() {
    // Without a current function the bar stays under the first tab, where MakeTabMarker put it.
    if (current) Show(current());
}

TabMarker* MakeTabMarker(rt::GameObject* window, std::vector<float> tabX, float y, float width) {
    rt::GameObject* marker = window->GetWorld().CreateObject("TabMarker", window);
    marker->SetLocalPosition({tabX.empty() ? 0 : tabX[0], y, 0});
    marker->SetSize({width, 10});
    auto* bar = marker->AddComponent<rt::Image>(rt::Color{}, "", 5.0f);
    bar->raycastTarget = false;
    ApplyPaint(bar, &Palette::accent);
    auto* tabs = window->AddComponent<TabMarker>();
    tabs->marker = marker;
    tabs->tabX = std::move(tabX);
    return tabs;
}

}  // namespace veltrane::kit
