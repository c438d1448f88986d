#include "presentation/kit/Modal.h"

#include "presentation/kit/Card.h"
#include "presentation/navigation/BackKeyButton.h"
#include "presentation/panels/PanelDisplayControl.h"
#include "runtime/ui/BackKeyTarget.h"
#include "runtime/ui/Button.h"

namespace veltrane::kit {

void MakeModalRoot(rt::GameObject& root, bool takesBackKey) {
    root.SetSize({Theme::surfaceWidth * 8, Theme::surfaceHeight * 2});
    ApplyPaint(root.AddComponent<rt::Image>(), &Palette::dim);
    if (takesBackKey) root.AddComponent<rt::BackKeyTarget>();  // the panel sets its close action
}

rt::GameObject* MakeModalWindow(rt::GameObject& root, rt::Vec2 size, PanelDirection from) {
    rt::GameObject* window = MakeCard(&root, "Window", {0, 0}, size)->Object();
    auto* slide = root.AddComponent<PanelDisplayControl>();
    slide->myWindow = window;
    slide->enterFrom = from;
    slide->exitTo = from;
    // Zero matches the position the window was created at, so it settles in the centre of the
    // veil.
    slide->settlePoint = 0;
    slide->restPoint = 1500;
    return window;
}

void HidesPanel(rt::GameObject* button, rt::GameObject& root) {
    button->AddComponent<BackKeyButton>();
    // The button must already carry an rt::Button. The PanelDisplayControl is looked up now, so
    // MakeModalWindow must have added it; the Ref is tested on each click.
    button->GetComponent<rt::Button>()->onClick.AddListener(
        [panel = rt::Ref<PanelDisplayControl>(root.GetComponent<PanelDisplayControl>())] {
            if (auto* p = panel.Get()) p->Hide();
        });
}

}  // namespace veltrane::kit
