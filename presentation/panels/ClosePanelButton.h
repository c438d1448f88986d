#pragma once
// A button that hides a panel.
#include "presentation/panels/ButtonAction.h"
#include "runtime/GameObject.h"

namespace veltrane {

class ClosePanelButton : public ButtonAction {
public:
    rt::Ref<rt::GameObject> panel;

    void ClosePanel() {
        if (auto* p = panel.Get()) p->SetActive(false);
    }

protected:
    void OnClicked() override { ClosePanel(); }
};

}  // namespace veltrane
