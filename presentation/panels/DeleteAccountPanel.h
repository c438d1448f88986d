#pragma once
// The settings' "delete my online account": the panel asks first, says what goes (the account,
// the name, every board entry) and what stays (the games and bests on this device), then
// deletes through the sign-in manager and tells how it went.
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"
#include "runtime/ui/Button.h"

namespace veltrane {

class LocalizedText;

class DeleteAccountPanel : public rt::Component {
public:
    rt::Ref<rt::Button> confirmButton;
    rt::Ref<rt::Button> cancelButton;
    /// The question, replaced by the outcome.
    rt::Ref<LocalizedText> message;
    /// The cancel button's label, "ok" once there is nothing left to cancel.
    rt::Ref<LocalizedText> cancelLabel;

    /// Deletes the account (the confirm button's click).
    void Confirm();

protected:
    void Start() override;

private:
    void Finished(bool deleted);
    bool asked = false;
};

/// The panel, made under "Canvas" by the settings.
rt::TemplatePtr DeleteAccountPanelTemplate();

/// Whether there is an account to delete: the settings show the action only then.
bool HasOnlineAccount(rt::World& world);

}  // namespace veltrane
