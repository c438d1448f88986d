#include "settings/LanguageSelectionButton.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Button.h"
#include "settings/LocalizationManager.h"

namespace veltrane {

void LanguageSelectionButton::Start() {
    if (auto* button = Object()->GetComponent<rt::Button>())
        clicked = button->onClick.Subscribe([this] { Selected(); });
    // The first child's text replaces one assigned beforehand; an object without children keeps
    // the assigned one.
    if (rt::GameObject* first = Object()->Child(0)) text = first->GetComponent<rt::Text>();
    if (text) SetText();
}

void LanguageSelectionButton::SetText() {
    if (rt::Text* t = text.Get()) t->text = NativeLanguageName(language);
}

void LanguageSelectionButton::Selected() {
    if (LocalizationManager* manager = LocalizationManager::Instance(GetWorld()).Get()) manager->SetLanguage(language);
}

}  // namespace veltrane
