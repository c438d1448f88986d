#pragma once
// The settings panel: music and sound sliders, the day/night toggle, the colour-blind aid,
// the nine languages, and for a signed-in player the deletion of the online account.
// Opened over the menu or the game screen, under the object tagged "Canvas".
#include <functional>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Template.h"
#include "settings/Language.h"

namespace veltrane {

/// The template of the settings panel; it slides in when created and out when closed.
rt::TemplatePtr SettingsPanelTemplate();

/// Opens the consent panel again from the settings ("Ad preferences"); installed by the app.
/// None: the settings show no such button. One per world.
std::function<void()>& AdPreferencesAction(rt::World& world);

/// Marks the button of the current language: accent colours on it, surface colours on the others.
class LanguageButtonHighlight : public rt::Component {
public:
    Language language = Language::English;

protected:
    void Start() override;

private:
    void Apply();
    bool selected = false;
    bool night = false;
    rt::Subscription languageChanged;
    rt::Subscription nightChanged;
};

}  // namespace veltrane
