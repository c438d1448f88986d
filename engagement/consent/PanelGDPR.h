#pragma once
// The consent panel: a choice shows its confirmation text (which the player may take back by
// choosing again); closing records the answer and slides the panel out.
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class PanelGDPR : public rt::Component {
public:
    rt::Ref<rt::GameObject> confirmPanel;
    rt::Ref<rt::Text> confirmText;

    void SelectionMade(bool agree);
    void HideConfirm();
    void CloseGDPR();

protected:
    void Awake() override;
};

}  // namespace veltrane
