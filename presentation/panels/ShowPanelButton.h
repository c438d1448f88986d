#pragma once
// A button that shows a panel above its siblings.
#include "presentation/panels/ButtonAction.h"
#include "runtime/GameObject.h"

namespace veltrane {

class ShowPanelButton : public ButtonAction {
public:
    rt::Ref<rt::GameObject> panel;

    void ShowPanel() {
        rt::GameObject* p = panel.Get();
        if (!p) return;
        p->SetActive(true);
        p->SetAsLastSibling();
    }

protected:
    void OnClicked() override { ShowPanel(); }
};

}  // namespace veltrane
