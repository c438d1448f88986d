/*
 * Ties a button's click to the link of a promoted app, and fills a slot with one template picked
 * at random.
 */
#include "presentation/promotion/AppButton.h"

#include "presentation/promotion/PromotionItem.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane {

void AppButton::Start() {
    if (auto* b = Object()->GetComponent<rt::Button>()) subscription = b->onClick.Subscribe([this] { OpenAppPage(); });
}

void AppButton::OpenAppPage() { OpenPromotedApp(GetWorld(), appName, androidLink); }

void DisplayAPromotion::ShowRandomApp() {
    // The old button goes before the list is checked, so an empty list leaves the slot without it.
    if (Object()->ChildCount() > 0) GetWorld().Destroy(Object()->Child(0));
    if (apps.empty()) return;
    // The upper bound is exclusive: three apps give 0, 1 or 2.
    const int pick = Rand().Range(0, static_cast<int>(apps.size()));
    GetWorld().Instantiate(apps[static_cast<size_t>(pick)], Object());
}

}  // namespace veltrane
