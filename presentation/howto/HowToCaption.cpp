#include "presentation/howto/HowToCaption.h"

#include "presentation/howto/HowToCaptions.h"
#include "settings/LocalizedText.h"

namespace veltrane {

void HowToCaption::Awake() {
    // The label's localized text shows the chapter's key and follows the language for it.
    if (!Object()->GetComponent<LocalizedText>()) Object()->AddComponent<LocalizedText>(howto::kChapters[0].captionKey);
}

void HowToCaption::Start() {
    rt::VideoPlayer* v = video.Get();
    if (!v) return;
    videoMoved = v->PositionChanged().Follow(this, [this](double position) { Follow(position); });
    Follow(v->Position());
}

void HowToCaption::Follow(double position) {
    LocalizedText* label = Object()->GetComponent<LocalizedText>();
    const char* key = howto::CaptionAt(position);
    // At the very end the last chapter's caption stays.
    if (!key && position > 0) key = howto::kChapters.back().captionKey;
    if (!label || !key || label->key == key) return;
    label->key = key;
    label->SetMyLanguage();
}

}  // namespace veltrane
