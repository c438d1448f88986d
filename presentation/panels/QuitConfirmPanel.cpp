#include "presentation/panels/QuitConfirmPanel.h"

#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Label.h"
#include "presentation/kit/Modal.h"
#include "presentation/panels/PanelDisplayControl.h"
#include "runtime/World.h"
#include "runtime/ui/BackKeyTarget.h"
#include "runtime/ui/Button.h"

namespace veltrane {

rt::TemplatePtr QuitConfirmPanelTemplate() {
    return rt::MakeTemplate("QuitConfirmPanel", [](rt::GameObject& root) {
        kit::MakeModalRoot(root);
        rt::GameObject* window = kit::MakeModalWindow(root, {860, 480}, PanelDirection::Bottom);
        kit::MakeLocalizedLabel(window, "Question", "quit_confirm", Theme::bodySize + 4, &Palette::text, {0, 100},
                                {760, 160}, false);
        // Both answers look alike; staying comes first, so the keyboard's focus (and a reflex
        // Enter) lands on it.
        rt::GameObject* stay = kit::MakeTextButton(window, "Cancel", "cancel", {-195, -110}, {350, 120});
        rt::GameObject* quit = kit::MakeTextButton(window, "Quit", "quit", {195, -110}, {350, 120});
        quit->GetComponent<rt::Button>()->onClick.AddListener([w = &root.GetWorld()] { w->RequestQuit(); });
        rt::Ref<PanelDisplayControl> slide(root.GetComponent<PanelDisplayControl>());
        auto hide = [slide] {
            if (auto* s = slide.Get()) s->Hide();
        };
        stay->GetComponent<rt::Button>()->onClick.AddListener(hide);
        root.GetComponent<rt::BackKeyTarget>()->close = hide;
    });
}

}  // namespace veltrane
