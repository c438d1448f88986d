#include "engagement/consent/PanelGDPR.h"

#include "engagement/consent/GDPRManager.h"
#include "presentation/panels/PanelDisplayControl.h"
#include "runtime/World.h"
#include "settings/LocalizationManager.h"
#include "settings/LocalizedText.h"

namespace veltrane {

void PanelGDPR::Awake() { HideConfirm(); }

void PanelGDPR::SelectionMade(bool agree) {
    if (GDPRManager* manager = GDPRManager::Instance(GetWorld()).Get()) manager->SelectionMade(agree);
    if (auto* panel = confirmPanel.Get()) panel->SetActive(true);
    if (rt::Text* text = confirmText.Get()) {
        const char* key = agree ? "yesText" : "noText";
        // A localized label follows the language; a plain one gets the text once.
        if (auto* localized = text->Object()->GetComponent<LocalizedText>()) {
            localized->key = key;
            localized->SetMyLanguage();
        } else if (LocalizationManager* texts = LocalizationManager::Instance(GetWorld()).Get()) {
            text->text = texts->GetLocalizedValue(key);
        }
    }
}

void PanelGDPR::HideConfirm() {
    if (auto* panel = confirmPanel.Get()) panel->SetActive(false);
}

void PanelGDPR::CloseGDPR() {
    if (GDPRManager* manager = GDPRManager::Instance(GetWorld()).Get()) manager->GDPRClose();
    if (auto* slide = Object()->GetComponent<PanelDisplayControl>())
        slide->Hide();
    else
        GetWorld().Destroy(Object());
}

}  // namespace veltrane
