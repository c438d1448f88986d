#include "presentation/howto/HowToCaption.h"

#include "presentation/howto/HowToCaptions.h"
#include "settings/LocalizationManager.h"

namespace veltrane {

void HowToCaption::Update() {
    rt::Text* text = Object()->GetComponent<rt::Text>();
    rt::VideoPlayer* v = video.Get();
    if (!text || !v) return;
    const char* key = howto::CaptionAt(v->Position());
    // At the very end the last chapter's caption stays.
    if (!key && v->Position() > 0) key = howto::kChapters.back().captionKey;
    const std::string now = key ? Localize(GetWorld(), key) : std::string();
    if (now != shownText) text->text = shownText = now;
}

}  // namespace veltrane
