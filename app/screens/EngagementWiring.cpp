#include "app/screens/EngagementPanels.h"

#include "engagement/rating/RateManager.h"
#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Label.h"
#include "presentation/panels/InstantiateGO.h"
#include "presentation/panels/SaveTroubleNotice.h"
#include "presentation/panels/ShareNotice.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane::screens {

void AddEngagementManagers(rt::GameObject& canvas) {
    rt::GameObject* managers = canvas.GetWorld().CreateObject("Engagement", &canvas);
    managers->SetSize({0, 0});
    managers->AddComponent<RateManager>()->ratePanel = RatePanelTemplate();
    auto* notice = managers->AddComponent<ShareNotice>();
    notice->noticeTemplate = ShareNoticeTemplate();
    managers->AddComponent<SaveTroubleNotice>()->notice = notice;
}

rt::GameObject* MakePanelButton(rt::GameObject* parent, const char* name, const char* sprite, const char* captionKey,
                                const rt::TemplatePtr& panel, rt::Vec2 position, float size) {
    rt::GameObject* button = kit::MakeIconButton(parent, name, sprite, position, size);
    if (panel) button->AddComponent<InstantiateGO>()->goTemplate = panel;
    if (captionKey) {
        // Straight on the background: a colour that reads on it by day and by night.
        // Full size in every language: words that need more than the width wrap onto a
        // second line rather than shrink or run into the next caption.
        kit::MakeLocalizedLabel(button, "Caption", captionKey, Theme::captionSize * 0.8f, &Palette::backgroundTextSoft,
                                {0, -size / 2 - 44}, {300, 80}, false)
            ->fitWidth = false;
    }
    return button;
}

}  // namespace veltrane::screens
