#include "presentation/panels/DeleteAccountPanel.h"

#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Label.h"
#include "presentation/kit/Modal.h"
#include "profile/LoginManager.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizedText.h"

namespace veltrane {

bool HasOnlineAccount(rt::World& world) {
    const LoginManager* login = LoginManager::Instance(world).Get();
    return login && login->user.has_value();
}

void DeleteAccountPanel::Start() {
    rt::Log::Info("DeleteAccountPanel shown");
    rt::Ref<DeleteAccountPanel> self(this);
    if (rt::Button* b = confirmButton.Get())
        b->onClick.AddListener([self] {
            if (auto* me = self.Get()) me->Confirm();
        });
}

void DeleteAccountPanel::Confirm() {
    if (asked) return;
    asked = true;
    if (rt::Button* b = confirmButton.Get()) b->SetEnabled(false);
    if (rt::Button* b = cancelButton.Get()) b->SetEnabled(false);
    LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    if (!login) return Finished(false);
    rt::Ref<DeleteAccountPanel> self(this);
    login->DeleteOnlineAccount([self](bool deleted) {
        if (auto* me = self.Get()) me->Finished(deleted);
    });
}

void DeleteAccountPanel::Finished(bool deleted) {
    rt::Log::Info(std::string("DeleteAccountPanel: ") + (deleted ? "deleted" : "not deleted"));
    if (auto* m = message.Get()) {
        m->key = deleted ? "delete_account_done" : "delete_account_failed";
        m->SetMyLanguage();
    }
    // Once deleted there is nothing to confirm again; a failure may be tried once more.
    if (rt::Button* b = confirmButton.Get()) {
        b->Object()->SetActive(!deleted);
        b->SetEnabled(!deleted);
    }
    asked = deleted;
    if (auto* l = cancelLabel.Get()) {
        l->key = deleted ? "ok" : "cancel";
        l->SetMyLanguage();
    }
    if (rt::Button* b = cancelButton.Get()) b->SetEnabled(true);
    RequestFrame();
}

rt::TemplatePtr DeleteAccountPanelTemplate() {
    return rt::MakeTemplate("DeleteAccountPanel", [](rt::GameObject& root) {
        kit::MakeModalRoot(root);
        rt::GameObject* window = kit::MakeModalWindow(root, {920, 820}, PanelDirection::Bottom);
        kit::MakeLocalizedLabel(window, "Title", "delete_account", Theme::headingSize * 0.8f, &Palette::text, {0, 300},
                                {820, 100});
        rt::Text* text = kit::MakeLocalizedLabel(window, "Message", "delete_account_confirm", Theme::bodySize,
                                                 &Palette::textSoft, {0, 90}, {800, 260}, false);
        text->fitWidth = false;  // wraps in its box
        rt::GameObject* confirm = kit::MakeTextButton(window, "Confirm", "delete_account_yes", {0, -150},
                                                      {640, Theme::buttonHeight}, kit::PrimaryButton());
        rt::GameObject* cancel = kit::MakeTextButton(window, "Cancel", "cancel", {0, -300}, {640, 120});
        kit::HidesPanel(cancel, root);
        auto* panel = root.AddComponent<DeleteAccountPanel>();
        panel->confirmButton = confirm->GetComponent<rt::Button>();
        panel->cancelButton = cancel->GetComponent<rt::Button>();
        panel->message = text->Object()->GetComponent<LocalizedText>();
        panel->cancelLabel = cancel->FindChild("Label")->GetComponent<LocalizedText>();
    });
}

}  // namespace veltrane
