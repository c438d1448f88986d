/*
 * Fills a panel with one item per promoted app from the controller's list, or removes the panel's
 * object when there is no controller or list.
 */
#include "presentation/promotion/PromotionBuildListofApps.h"

#include "presentation/promotion/PromotionItem.h"
#include "profile/promotion/PromotionController.h"
#include "runtime/World.h"

namespace veltrane {

void PromotionBuildListofApps::PopulateContent() {
    PromotionController* controller = PromotionController::instance.Get();
    if (!controller || !controller->appInfos) {
        GetWorld().Destroy(Object());
        return;
    }
    rt::GameObject* parent = content.Get();
    if (!parent || !promoItem) return;
    for (const AppInfo& info : *controller->appInfos) {
        // A missing name or link counts as empty, so an app without a name can still be listed but
        // one without a link cannot.
        if (info.Name.value_or("") == myName || info.Link.value_or("").empty()) continue;
        rt::GameObject* item = GetWorld().Instantiate(promoItem, parent);
        if (auto* p = item->GetComponent<PromotionItem>()) p->SetItem(info);
    }
    if (rowSpacing <= 0) return;
    // Counts all children of the parent, not only the items added here. Three children at a
    // spacing of 100 stand at -100, 0 and 100.
    const size_t n = parent->ChildCount();
    for (size_t i = 0; i < n; ++i)
        parent->Child(i)->SetLocalPosition(
            {(static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * rowSpacing, 0, 0});
}

}  // namespace veltrane
