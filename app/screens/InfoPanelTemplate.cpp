// The information page: the game and its version, posts and invitations, the support mail,
// rating, the privacy policy, and the maker's other apps.
#include <memory>
#include <string>

#include "app/screens/EngagementPanels.h"
#include "engagement/rating/RateButton.h"
#include "engagement/sharing/InfoPage.h"
#include "engagement/sharing/SendInvitationButton.h"
#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/kit/Modal.h"
#include "presentation/navigation/BackKeyButton.h"
#include "presentation/navigation/VersionText.h"
#include "presentation/promotion/PromotionBuildListofApps.h"
#include "presentation/promotion/PromotionItem.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane::screens {
namespace {

// Keys into the text table, not texts to show. Labels and buttons get the key and find the words
// themselves.
struct Texts {
    const char* title = "info";
    const char* gameTitle = "game_title";
    const char* facebook = "share_on_facebook";
    const char* twitter = "share_on_twitter";
    const char* mail = "share_email";
    const char* invite = "invite_friends";
    const char* feedback = "feedback";
    const char* rate = "rate_us";
    const char* privacy = "privacy_policy";
    const char* otherApps = "more_games_title";
    const char* close = "close";
};

/// A button of the page that calls one of the page's actions.
rt::GameObject* PageButton(rt::GameObject* window, InfoPage* page, const char* name, const char* key, rt::Vec2 at,
                           rt::Vec2 size, void (InfoPage::*action)()) {
    // Every button of the page gets the same secondary look; the size and the action are what
    // callers vary. The page must be on the panel before the first call.
    rt::GameObject* button = kit::MakeTextButton(window, name, key, at, size, kit::SecondaryButton());
    // A null action adds no listener here. Invite and Rate use that, because a component added by
    // the caller does their work.
    if (action) {
        // The listener keeps a Ref and not the raw pointer, so a tap that arrives after the page
        // is gone finds null and does nothing.
        rt::Ref<InfoPage> ref(page);
        button->GetComponent<rt::Button>()->onClick.AddListener([ref, action] {
            if (auto* p = ref.Get()) (p->*action)();
        });
    }
    return button;
}

/// Lifts the message to make room for the place line when there is one.
class NoticeLayout : public rt::Component {
protected:
    // Done in Start and not in the template, because the template builds Place empty and its text
    // arrives afterwards. Both children are found by name, and Place must carry an rt::Text. With
    // a place the message moves to y = 20 above it; otherwise it stays centred at 0.
    void Start() override {
        rt::GameObject* place = Object()->FindChild("Place");
        rt::GameObject* message = Object()->FindChild("Message");
        const bool hasPlace = place && !place->GetComponent<rt::Text>()->text.empty();
        if (message) message->SetLocalPosition({0, hasPlace ? 20.0f : 0.0f, 0});
    }
};

}  // namespace

rt::TemplatePtr PromotedAppItemTemplate() {
    return rt::MakeTemplate("PromotedApp", [](rt::GameObject& root) {
        root.SetSize({280, 110});
        // The face of a secondary button with the app's icon and its name (from the list, not
        // from the text table).
        const kit::ButtonStyle style = kit::SecondaryButton();
        kit::AddEdge(kit::MakeCard(&root, "Face", {0, 0}, {280, 110}, style.fill, Theme::buttonCorner), style.edge);
        rt::Image* icon = kit::MakeCard(&root, "Icon", {-92, 0}, {76, 76}, rt::Color{255, 255, 255, 255}, 18);
        icon->raycastTarget = false;
        rt::Text* name =
            kit::MakeLabel(&root, "Name", "", Theme::captionSize * 0.85f, &Palette::text, {42, 0}, {176, 80}, false);
        name->alignment = rt::TextAlign::Left;
        auto* item = root.AddComponent<PromotionItem>();
        item->Icon = icon;
        item->Name = name;
        item->button = root.AddComponent<rt::Button>();
    });
}

rt::TemplatePtr InfoPanelTemplate() {
    return rt::MakeTemplate("InfoPanel", [](rt::GameObject& root) {
        const Texts texts;
        rt::World& w = root.GetWorld();
        kit::MakeModalRoot(root);
        rt::GameObject* window = kit::MakeModalWindow(root, {960, 1790}, PanelDirection::Bottom);
        auto* page = root.AddComponent<InfoPage>();

        kit::MakeLocalizedLabel(window, "Title", texts.title, Theme::headingSize, &Palette::text, {0, 790}, {860, 100});
        rt::GameObject* logo = w.CreateObject("Logo", window);
        logo->SetLocalPosition({-300, 660, 0});
        logo->SetSize({130, 130});
        logo->AddComponent<rt::Image>(rt::Color{255, 255, 255, 255}, "veltrane_logo")->raycastTarget = false;
        // The name and the version in one line with each other, beside the logo.
        rt::Text* name = kit::MakeLocalizedLabel(window, "GameTitle", texts.gameTitle, Theme::headingSize,
                                                 &Palette::text, {80, 685}, {560, 90});
        name->alignment = rt::TextAlign::Left;
        rt::Text* version =
            kit::MakeLabel(window, "Version", "", Theme::captionSize, &Palette::textSoft, {80, 622}, {560, 50}, false);
        version->alignment = rt::TextAlign::Left;
        version->Object()->AddComponent<VersionText>();

        // One button a row: the longer labels ("Publicar en Facebook") keep the type of the rest.
        const rt::Vec2 whole{860, 112};
        PageButton(window, page, "Facebook", texts.facebook, {0, 520}, whole, &InfoPage::ShareOnFB);
        PageButton(window, page, "Twitter", texts.twitter, {0, 386}, whole, &InfoPage::ShareOnTwitter);
        PageButton(window, page, "ShareByMail", texts.mail, {0, 252}, whole, &InfoPage::ShareViaEmail);
        rt::GameObject* invite = PageButton(window, page, "Invite", texts.invite, {0, 118}, whole, nullptr);
        invite->AddComponent<SendInvitationButton>();
        PageButton(window, page, "Feedback", texts.feedback, {0, -16}, whole, &InfoPage::SendEmail);
        rt::GameObject* rate = PageButton(window, page, "Rate", texts.rate, {0, -150}, whole, nullptr);
        rate->AddComponent<RateButton>();
        PageButton(window, page, "Privacy", texts.privacy, {0, -284}, whole, &InfoPage::ShowPrivacyPolicy);

        // The other apps; the row hides itself while there are none.
        rt::GameObject* others = w.CreateObject("OtherApps", window);
        others->SetLocalPosition({0, -510, 0});
        others->SetSize({900, 240});
        kit::MakeBox(others, "Well", {0, 0}, {880, 220}, &Palette::inset, 32)->raycastTarget = false;
        kit::MakeLocalizedLabel(others, "Title", texts.otherApps, Theme::captionSize, &Palette::textSoft, {0, 66},
                                {820, 56}, false);
        rt::GameObject* content = w.CreateObject("Content", others);
        content->SetLocalPosition({0, -34, 0});
        content->SetSize({860, 110});
        auto* list = others->AddComponent<PromotionBuildListofApps>();
        list->promoItem = PromotedAppItemTemplate();
        list->content = content;
        list->rowSpacing = 300;
        // Without other apps the window closes the gap: the parts below the row move up, those
        // above it down, and the window shrinks by as much; apps that arrive later open it again.
        rt::Ref<rt::GameObject> windowRef(window), rowRef(others);
        auto open = std::make_shared<bool>(true);
        list->onShown = [windowRef, rowRef, open](bool any) {
            rt::GameObject* win = windowRef.Get();
            rt::GameObject* gap = rowRef.Get();
            if (!win || !gap || any == *open) return;
            *open = any;
            const float cut = (gap->Size().y + 20) * (any ? -1.0f : 1.0f);
            for (rt::GameObject* part : win->Children()) {
                if (part == gap) continue;
                rt::Vec3 at = part->LocalPosition();
                at.y += at.y < gap->LocalPosition().y ? cut / 2 : -cut / 2;
                part->SetLocalPosition(at);
            }
            win->SetSize({win->Size().x, win->Size().y - cut});
        };

        rt::GameObject* close =
            PageButton(window, page, "Close", texts.close, {0, -770}, {420, Theme::buttonHeight}, &InfoPage::HidePanel);
        close->AddComponent<BackKeyButton>();
    });
}

rt::TemplatePtr ShareNoticeTemplate() {
    return rt::MakeTemplate("ShareNotice", [](rt::GameObject& root) {
        root.SetLocalPosition({0, -860, 0});
        root.SetSize({900, 130});
        // The notice appears over a screen still in use, so it lets taps through.
        root.blocksPointer = false;
        // A radius of 65 is half the height of 130, which gives the card fully round ends.
        kit::MakeCard(&root, "Card", {0, 0}, {900, 130}, &Palette::accent, 65);
        // NoticeLayout finds this label and the next by the names "Message" and "Place", so a
        // rename here has to be made there too.
        kit::MakeLabel(&root, "Message", "", Theme::captionSize, &Palette::accentText, {0, 0}, {840, 60}, false);
        // Where a picture went; empty (and the message centred) otherwise.
        kit::MakeLabel(&root, "Place", "", Theme::captionSize * 0.7f, &Palette::accentText, {0, -30}, {840, 44}, false);
        root.AddComponent<NoticeLayout>();
        // The small start scale is set before the tween begins, so the notice grows from 0.9 to
        // full size over 0.2 seconds.
        root.SetLocalScale(0.9f);
        root.GetWorld().Tweens().Scale(&root, 1.0f, 0.2f);
    });
}

}  // namespace veltrane::screens
