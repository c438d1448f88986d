#include "settings/LocalizedText.h"

#include "runtime/GameObject.h"
#include "settings/LocalizationManager.h"
#include "settings/SettingsChannels.h"

namespace veltrane {

void LocalizedText::Start() {
    SetMyLanguage();
    languageChanged =
        SettingsChannels::Of(GetWorld()).Language().Follow(this, [this](const std::string&) { SetMyLanguage(); });
}

void LocalizedText::SetMyLanguage() {
    LocalizationManager* manager = LocalizationManager::Instance(GetWorld()).Get();
    if (!manager) return;
    if (rt::Text* text = Object()->GetComponent<rt::Text>())
        text->text = FormatText(manager->GetLocalizedValue(key), args);
    myLanguage = manager->currentLanguage;
}

void LocalizedText::SetArgs(std::vector<std::string> values) {
    args = std::move(values);
    SetMyLanguage();
}

}  // namespace veltrane
