#include "app/screens/LoginScreen.h"

#include "app/screens/MainMenuScreen.h"
#include "app/screens/OnlinePanels.h"
#include "app/screens/Overlays.h"
#include "engagement/consent/GDPRManager.h"
#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Canvas.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/loading/LoadingViewItem.h"
#include "presentation/login/ActivateButton.h"
#include "presentation/login/LoginPanel.h"
#include "presentation/panels/SettingsWiring.h"
#include "profile/LoginManager.h"
#include "profile/PlayerName.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/TextInput.h"
#include "settings/LocalizationManager.h"

namespace veltrane::screens {

void BuildLoginScreen(rt::World& world) {
    // The run-long managers of the sign-in and the consent: made here, after the services
    // were found ready, so that the kept account they look at is the one the service knows.
    if (!LoginManager::Instance(world)) world.CreateObject("LoginManager")->AddComponent<LoginManager>();
    if (!GDPRManager::Instance(world)) {
        auto* consent = world.CreateObject("GDPRManager")->AddComponent<GDPRManager>();
        consent->panelGDPR = ConsentPanelTemplate();
    }
    LoginManager::LoadingOverlayOf(world) = [&world](bool show, rt::Component* requester) {
        if (LoadingViewItem* loading = LoadingViewItem::Instance(world).Get()) loading->Show(show, requester);
    };

    rt::GameObject* canvas = kit::MakeCanvas(world);
    MakeSettingsButton(canvas, {430, 860});
    auto* loading = canvas->AddComponent<LoadingViewItem>();
    loading->loadingTemplate = LoadingOverlayTemplate();

    rt::GameObject* logo = world.CreateObject("Logo", canvas);
    logo->SetLocalPosition({0, 650, 0});
    logo->SetSize({220, 220});
    logo->AddComponent<rt::Image>(rt::Color{255, 255, 255, 255}, "veltrane_logo")->raycastTarget = false;
    kit::MakeLocalizedLabel(canvas, "Title", "sign_in_title", Theme::titleSize * 0.9f, &Palette::backgroundText,
                            {0, 460}, {960, 140}, true);

    rt::GameObject* entry =
        kit::MakeCard(canvas, "Entry", {0, -40}, {920, 760}, &Palette::surface, Theme::panelCorner)->Object();
    kit::MakeLocalizedLabel(entry, "Prompt", "enter_name", Theme::bodySize + 4, &Palette::text, {0, 270}, {820, 80},
                            true);

    rt::Image* box = kit::MakeBox(entry, "NameField", {0, 130}, {800, 130}, &Palette::inset, 28);
    rt::GameObject* field = box->Object();
    // The field draws its text in the look of a Text on its own object.
    kit::ApplyPaint(field->AddComponent<rt::Text>("", Theme::bodySize + 4), &Palette::text);
    auto* input = field->AddComponent<rt::TextInput>();
    input->maxLength = kMaxPlayerNameLength;
    input->placeholder = Localize(world, "name_hint");

    rt::GameObject* signIn =
        kit::MakeTextButton(entry, "SignIn", "sign_in", {0, -50}, {600, 140}, kit::PrimaryButton());
    auto* activate = signIn->AddComponent<ActivateButton>();
    activate->inputField = input;
    activate->minLength = 3;

    rt::GameObject* failed = world.CreateObject("Failed", entry);
    failed->SetLocalPosition({0, -240, 0});
    failed->SetSize({860, 220});
    kit::MakeLocalizedLabel(failed, "Message", "sign_in_failed", Theme::captionSize, &Palette::textSoft, {0, 50},
                            {820, 60});
    rt::GameObject* offline =
        kit::MakeTextButton(failed, "PlayOffline", "play_offline", {0, -50}, {480, 110}, kit::SecondaryButton());

    auto* panel = canvas->AddComponent<LoginPanel>();
    panel->userNameEntry = input;
    panel->signInButton = signIn->GetComponent<rt::Button>();
    panel->entryGroup = entry;
    panel->failedMessage = failed;
    panel->nextScene = kMainMenuScreen;
    panel->startConsent = [&world] {
        if (GDPRManager* consent = GDPRManager::Instance(world).Get()) consent->CheckGDPR();
    };
    panel->consentProcessed = [&world] {
        GDPRManager* consent = GDPRManager::Instance(world).Get();
        return !consent || consent->gdprProcessed();
    };
    panel->watchConsent = [&world](std::function<void()> done) {
        GDPRManager* consent = GDPRManager::Instance(world).Get();
        return consent ? consent->processedEvent.Subscribe([done](auto&&...) { done(); }) : rt::Subscription{};
    };
    rt::Ref<LoginPanel> ref(panel);
    signIn->GetComponent<rt::Button>()->onClick.AddListener([ref] {
        if (auto* p = ref.Get()) p->SignInAnonymously();
    });
    input->onSubmit.AddListener([ref](const std::string&) {
        if (auto* p = ref.Get()) p->SignInAnonymously();
    });
    offline->GetComponent<rt::Button>()->onClick.AddListener([ref] {
        if (auto* p = ref.Get()) p->PlayOffline();
    });
    input->Focus();
}

}  // namespace veltrane::screens
