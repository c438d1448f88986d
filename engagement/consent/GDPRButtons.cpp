#include "engagement/consent/GDPRButtons.h"

#include "engagement/consent/GDPRManager.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"

namespace veltrane {

void GDPRButton::Awake() {
    if (auto* b = Object()->GetComponent<rt::Button>())
        b->onClick.AddListener([self = rt::Ref<GDPRButton>(this)] {
            if (auto* me = self.Get()) me->SelectionMade();
        });
}

void GDPRButton::SelectionMade() {
    if (!IsActiveAndEnabled()) return;
    if (GDPRManager* manager = GDPRManager::Instance(GetWorld()).Get()) manager->SelectionMade(agree);
}

void GDPRCloseButton::Awake() {
    if (auto* b = Object()->GetComponent<rt::Button>())
        b->onClick.AddListener([self = rt::Ref<GDPRCloseButton>(this)] {
            if (auto* me = self.Get()) me->GDPRClose();
        });
}

void GDPRCloseButton::GDPRClose() {
    if (GDPRManager* manager = GDPRManager::Instance(GetWorld()).Get()) manager->GDPRClose();
}

}  // namespace veltrane
