#include "presentation/panels/DisabledLook.h"

#include <cmath>
#include <functional>

#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace veltrane {

void DisabledLook::LateUpdate() {
    const rt::Button* button = Object()->GetComponent<rt::Button>();
    const bool off = button && !button->interactable;
    if (!off) {
        for (Faded& f : faded)
            if (rt::Graphic* g = f.graphic.Get(); g && g->color.a == f.faded) g->color.a = f.full;
        faded.clear();
        return;
    }
    std::function<void(rt::GameObject*)> visit = [&](rt::GameObject* o) {
        for (const auto& c : o->Components()) {
            auto* g = dynamic_cast<rt::Graphic*>(c.get());
            if (!g || !c->IsAlive()) continue;
            Faded* known = nullptr;
            for (Faded& f : faded)
                if (f.graphic.Get() == g) known = &f;
            if (known && g->color.a == known->faded) continue;
            // New, or its colour was written anew (the theme changed): fade what it shows now.
            if (!known) known = &faded.emplace_back(Faded{g, 255, 255});
            known->full = g->color.a;
            known->faded = static_cast<uint8_t>(std::lround(static_cast<float>(g->color.a) * kFade));
            g->color.a = known->faded;
        }
        for (size_t i = 0; i < o->ChildCount(); ++i) visit(o->Child(i));
    };
    visit(Object());
}

}  // namespace veltrane
