#include "presentation/promotion/PromotionBuildListofApps.h"

#include "presentation/promotion/PromotionItem.h"
#include "profile/promotion/PromotionController.h"
#include "runtime/World.h"

namespace veltrane {

void PromotionBuildListofApps::Start() {
    PopulateContent();
    PromotionController* controller = PromotionController::Instance(GetWorld()).Get();
    if (!controller) return;
    // Listened to while hidden too: the list shows itself when apps arrive.
    rt::Ref<PromotionBuildListofApps> self(this);
    changed = controller->appInfosChanged.Subscribe([self] {
        if (auto* me = self.Get()) me->PopulateContent();
    });
    controller->Refresh();
}

void PromotionBuildListofApps::PopulateContent() {
    PromotionController* controller = PromotionController::Instance(GetWorld()).Get();
    rt::GameObject* parent = content.Get();
    if (parent) {
        while (parent->ChildCount() > 0) GetWorld().DestroyImmediate(parent->Child(parent->ChildCount() - 1));
    }
    size_t shown = 0;
    if (controller && controller->appInfos && parent && promoItem) {
        for (const AppInfo& info : *controller->appInfos) {
            const std::string link = info.Link.value_or("");
            if (info.Name.value_or("").empty() || info.Name.value_or("") == myName || link.empty()) continue;
            // The operator's data: only web pages are opened from it.
            if (link.rfind("https://", 0) != 0 && link.rfind("http://", 0) != 0) continue;
            rt::GameObject* item = GetWorld().Instantiate(promoItem, parent);
            if (auto* p = item->GetComponent<PromotionItem>()) p->SetItem(info);
            ++shown;
        }
        if (rowSpacing > 0) {
            const size_t n = parent->ChildCount();
            for (size_t i = 0; i < n; ++i)
                parent->Child(i)->SetLocalPosition(
                    {(static_cast<float>(i) - (static_cast<float>(n) - 1) / 2) * rowSpacing, 0, 0});
        }
    }
    Object()->SetActive(shown > 0);
    if (onShown) onShown(shown > 0);
}

}  // namespace veltrane
