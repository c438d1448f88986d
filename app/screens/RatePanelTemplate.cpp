// The rating prompt: five stars, a word of thanks, "rate now" and "remind me later".
#include <string>

#include "app/screens/EngagementPanels.h"
#include "engagement/rating/RatePanel.h"
#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Label.h"
#include "presentation/kit/Modal.h"
#include "presentation/navigation/BackKeyButton.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane::screens {
namespace {

// Keys into the text table, not the words shown.
struct Texts {
    const char* title = "rate_title";
    const char* text = "rate_text";
    const char* now = "rate_now";
    const char* later = "rate_later";
};

}  // namespace

rt::TemplatePtr RatePanelTemplate() {
    return rt::MakeTemplate("RatePanel", [](rt::GameObject& root) {
        const Texts texts;
        kit::MakeModalRoot(root);
        rt::GameObject* window = kit::MakeModalWindow(root, {920, 900}, PanelDirection::Bottom);
        kit::MakeLocalizedLabel(window, "Title", texts.title, Theme::headingSize * 0.85f, &Palette::text, {0, 340},
                                {820, 100});
        for (int i = 0; i < 5; ++i) {
            rt::GameObject* star = root.GetWorld().CreateObject("Star" + std::to_string(i + 1), window);
            star->SetLocalPosition({-280.0f + 140.0f * static_cast<float>(i), 200, 0});
            star->SetSize({110, 110});
            star->AddComponent<rt::Image>(Theme::PieceColor(star->GetWorld(), 9), "star")->raycastTarget = false;
        }
        rt::Text* text = kit::MakeLocalizedLabel(window, "Text", texts.text, Theme::bodySize, &Palette::textSoft,
                                                 {0, 30}, {800, 180}, false);
        text->fitWidth = false;  // wraps in its box
        rt::GameObject* now = kit::MakeTextButton(window, "RateNow", texts.now, {0, -170}, {640, Theme::buttonHeight},
                                                  kit::PrimaryButton());
        rt::GameObject* later =
            kit::MakeTextButton(window, "RateLater", texts.later, {0, -330}, {640, 120}, kit::SecondaryButton());
        later->AddComponent<BackKeyButton>();
        auto* panel = root.AddComponent<RatePanel>();
        panel->rateNowButton = now->GetComponent<rt::Button>();
        panel->rateLaterButton = later->GetComponent<rt::Button>();
    });
}

}  // namespace veltrane::screens
