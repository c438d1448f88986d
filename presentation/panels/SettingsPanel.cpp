#include "presentation/panels/SettingsPanel.h"

#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/kit/Modal.h"
#include "presentation/panels/DeleteAccountPanel.h"
#include "presentation/panels/PanelDisplayControl.h"
#include "presentation/theme/DayNightButton.h"
#include "presentation/theme/SetTextColor.h"
#include "presentation/theme/SettingToggle.h"
#include "presentation/theme/ThemeSprites.h"
#include "presentation/theme/ThemedImage.h"
#include "presentation/theme/ValueShapes.h"
#include "runtime/World.h"
#include "runtime/ui/BackKeyTarget.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Slider.h"
#include "settings/CascadePreview.h"
#include "settings/ColourAid.h"
#include "settings/LanguageSelectionButton.h"
#include "settings/LocalizationManager.h"
#include "settings/PanelMusicNotifier.h"
#include "settings/SettingsChannels.h"
#include "settings/SettingsHolder.h"
#include "settings/VolumeSliderScript.h"

namespace veltrane {

namespace {

// Rows are placed by hand from the card's centre, so y runs from 880 at the top to -880 at the
// bottom. A change of size here moves the close button sideways but none of the rows.
constexpr float kCardWidth = 940;
constexpr float kCardHeight = 1760;

void MakeVolumeRow(rt::GameObject* card, const char* name, const char* key, VolumeItem item, float y) {
    kit::MakeLocalizedLabel(card, std::string(name) + "Label", key, Theme::bodySize, &Palette::text, {0, y + 70},
                            {760, 70});
    rt::GameObject* o = card->GetWorld().CreateObject(std::string(name) + "Slider", card);
    o->SetLocalPosition({0, y - 20, 0});
    o->SetSize({720, 84});
    // The renderer draws a slider in the colour of the image beside it.
    o->AddComponent<rt::Image>(Theme::Current(card->GetWorld()).accent);
    o->AddComponent<ThemedImage>(&Palette::accent);
    o->AddComponent<rt::Slider>();
    o->AddComponent<VolumeSliderScript>()->volumeItem = item;
}

// One stored on/off flag (the colour-blind aid, the cascade preview): a caption and a toggle
// that lights up while the flag is on.
void MakeToggleRow(rt::GameObject* card, const char* name, const char* key, const char* sprite, float y,
                   SwitchSetting& (*setting)(rt::World&)) {
    kit::MakeLocalizedLabel(card, std::string(name) + "Label", key, Theme::bodySize, &Palette::text, {-130, y},
                            {520, 90});
    constexpr float side = 116;
    rt::GameObject* toggle = kit::MakeIconButton(card, name, sprite, {250, y}, side);
    rt::World& w = card->GetWorld();
    rt::GameObject* on = w.CreateObject("On", toggle);
    on->SetSize({side, side});
    auto* face = on->AddComponent<rt::Image>(Theme::Current(w).accent, "", side / 2);
    face->raycastTarget = false;
    rt::GameObject* icon = w.CreateObject("Icon", on);
    icon->SetSize({side * 0.55f, side * 0.55f});
    icon->AddComponent<rt::Image>(Theme::Current(w).accentText, sprite)->raycastTarget = false;
    auto* flag = toggle->AddComponent<SettingToggle>();
    flag->onFace = face;
    flag->setting = setting;
}

void Build(rt::GameObject& root) {
    rt::World& w = root.GetWorld();
    kit::MakeModalRoot(root);
    root.AddComponent<PanelMusicNotifier>();
    rt::GameObject* card = kit::MakeCard(&root, "Card", {0, 0}, {kCardWidth, kCardHeight})->Object();
    auto* slide = root.AddComponent<PanelDisplayControl>();
    slide->myWindow = card;

    // Narrow enough to stay clear of the close button in every language.
    kit::MakeLocalizedLabel(card, "Title", "settings", Theme::headingSize, &Palette::text, {0, 770}, {540, 110});
    rt::GameObject* close = kit::MakeIconButton(card, "Close", "close", {kCardWidth / 2 - 100, 770}, 110);
    rt::Ref<PanelDisplayControl> slideRef(slide);
    auto hide = [slideRef] {
        if (auto* s = slideRef.Get()) s->Hide();
    };
    close->GetComponent<rt::Button>()->onClick.AddListener(hide);
    root.GetComponent<rt::BackKeyTarget>()->close = hide;

    MakeVolumeRow(card, "Music", "music", VolumeItem::Music, 550);
    MakeVolumeRow(card, "Sound", "sound", VolumeItem::Sound, 340);

    // The look: a caption and the toggle showing a sun by day and a moon by night.
    kit::MakeLocalizedLabel(card, "ThemeLabel", "theme", Theme::bodySize, &Palette::text, {-130, 200}, {520, 90});
    rt::GameObject* toggle = kit::MakeIconButton(card, "DayNight", theme::kSunSprite, {250, 200}, 130);
    auto* dayNight = toggle->AddComponent<DayNightButton>();
    dayNight->nightSprite = theme::kMoonSprite;
    dayNight->smallImage = toggle->FindChild("Icon")->GetComponent<rt::Image>();

    MakeToggleRow(card, "ColourAid", "colour_aid", theme::kColourAidSprite, 70, ColourAid::Of);
    MakeToggleRow(card, "CascadePreview", "cascade_preview", theme::kCascadePreviewSprite, -60, CascadePreview::Of);

    kit::MakeLocalizedLabel(card, "LanguageLabel", "language", Theme::bodySize, &Palette::text, {0, -165}, {760, 80});
    const float cellW = 280, cellH = 118, gapX = 296, gapY = 136;
    for (int i = 0; i < 9; ++i) {
        const Language language = kAllLanguages[i];
        const float x = static_cast<float>(i % 3 - 1) * gapX;
        const float y = -290 - static_cast<float>(i / 3) * gapY;
        rt::GameObject* b = w.CreateObject(std::string("Language") + LanguageName(language), card);
        b->SetLocalPosition({x, y, 0});
        b->SetSize({cellW, cellH});
        b->AddComponent<rt::Image>(Theme::Current(w).surface, "", Theme::buttonCorner);
        b->AddComponent<rt::Button>();
        rt::GameObject* label = w.CreateObject("Label", b);  // the first child carries the name
        label->SetSize({cellW - 36, cellH - 24});
        auto* text = label->AddComponent<rt::Text>("", Theme::bodySize, Theme::Current(w).text);
        text->font = "body";
        text->bold = true;
        b->AddComponent<LanguageSelectionButton>(language);
        b->AddComponent<LanguageButtonHighlight>()->language = language;
    }

    // The consent and the online account share the row above the done button.
    const bool ads = static_cast<bool>(AdPreferencesAction(w)), account = HasOnlineAccount(w);
    const float rowWidth = ads && account ? 430 : 500, rowX = ads && account ? 230 : 0;
    if (ads) {
        // The consent can be changed here, as its panel promises.
        rt::GameObject* b =
            kit::MakeTextButton(card, "AdPreferences", "ad_preferences", {account ? -rowX : 0, -672}, {rowWidth, 70});
        b->GetComponent<rt::Button>()->onClick.AddListener([&w, slideRef] {
            if (auto* s = slideRef.Get()) s->Hide();
            if (const std::function<void()>& action = AdPreferencesAction(w)) action();
        });
    }
    if (account) {
        // The player's right to take their name and scores off the service: asked first.
        rt::GameObject* b =
            kit::MakeTextButton(card, "DeleteAccount", "delete_account", {ads ? rowX : 0, -672}, {rowWidth, 70});
        b->GetComponent<rt::Button>()->onClick.AddListener([slideRef] {
            rt::GameObject* canvas = nullptr;
            if (auto* s = slideRef.Get()) {
                canvas = s->GetWorld().FindWithTag("Canvas");
                s->Hide();
            }
            if (canvas) canvas->GetWorld().Instantiate(DeleteAccountPanelTemplate(), canvas)->SetAsLastSibling();
        });
    }
    rt::GameObject* done =
        kit::MakeTextButton(card, "Done", "ok", {0, -790}, {420, Theme::buttonHeight}, kit::PrimaryButton());
    done->GetComponent<rt::Button>()->onClick.AddListener([slideRef] {
        if (auto* s = slideRef.Get()) s->Hide();
    });
}

}  // namespace

rt::TemplatePtr SettingsPanelTemplate() { return rt::MakeTemplate("SettingsPanel", Build); }

namespace {
struct AdPreferencesSlot {
    std::function<void()> action;
};
}  // namespace

std::function<void()>& AdPreferencesAction(rt::World& world) { return world.Local<AdPreferencesSlot>().action; }

void LanguageButtonHighlight::Start() {
    Apply();
    SettingsChannels& channels = SettingsChannels::Of(GetWorld());
    languageChanged = channels.Language().Follow(this, [this](const std::string&) { Apply(); });
    nightChanged = channels.Night().Follow(this, [this](bool) { Apply(); });
}

void LanguageButtonHighlight::Apply() {
    selected = LocalizationManager::CurrentLanguage(GetWorld()) == LanguageName(language);
    night = SettingsHolder::NightOn(GetWorld());
    const Palette& p = night ? Theme::Night() : Theme::Day();
    // Black night texts need a light face; by day a shade darker than the card is enough.
    if (auto* image = Object()->GetComponent<rt::Image>())
        image->color = selected ? p.accent : (night ? p.surfaceEdge : p.cellEmpty);
    if (rt::GameObject* label = Object()->Child(0))
        if (auto* text = label->GetComponent<rt::Text>())
            text->color = selected ? p.accentText : SetTextColor::ColorFor(night, false);
}

}  // namespace veltrane
