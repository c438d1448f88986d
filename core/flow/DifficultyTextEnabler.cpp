#include "core/flow/DifficultyTextEnabler.h"

#include "core/flow/GameHolder.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizationManager.h"

namespace veltrane {

std::string DifficultyTextEnabler::GetDifficultyKey(Difficulty difficulty) {
    // Strict here: a value outside the three has no word, rather than reading as Normal.
    for (const DifficultyFacts& f : kDifficultyFacts)
        if (f.difficulty == difficulty) return f.textKey;
    return "";
}

void DifficultyTextEnabler::Start() {
    const std::string key = GetDifficultyKey(GameHolder::CurrentDifficulty(GetWorld()));
    if (auto* text = Object()->GetComponent<rt::Text>())
        text->text = LocalizationManager::Instance(GetWorld()) ? Localize(GetWorld(), key) : key;
}

}  // namespace veltrane
