#include "engagement/rating/RatePanel.h"

#include "engagement/rating/RateManager.h"
#include "presentation/panels/PanelDisplayControl.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace veltrane {

void RatePanel::OnEnable() {
    rt::Ref<RatePanel> self(this);
    if (auto* b = rateNowButton.Get())
        now = b->onClick.Subscribe([self] {
            if (auto* me = self.Get()) me->RateNow();
        });
    if (auto* b = rateLaterButton.Get())
        later = b->onClick.Subscribe([self] {
            if (auto* me = self.Get()) me->RateLater();
        });
}

void RatePanel::OnDisable() {
    now.Reset();
    later.Reset();
}

void RatePanel::RateNow() {
    if (RateManager* m = RateManager::Instance(GetWorld()).Get()) m->RateNow();
    Close();
}

void RatePanel::RateLater() {
    if (RateManager* m = RateManager::Instance(GetWorld()).Get()) m->RateLater();
    Close();
}

void RatePanel::Close() {
    // One answer only: the buttons go quiet while the panel slides away.
    OnDisable();
    // With no slide control there is no animation to wait for, so the object is destroyed at once.
    if (auto* slide = Object()->GetComponent<PanelDisplayControl>()) {
        slide->Hide();
    } else {
        GetWorld().Destroy(Object());
    }
}

}  // namespace veltrane
