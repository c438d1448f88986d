#include "core/flow/DifficultyTextEnabler.h"

#include "core/flow/GameHolder.h"
#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"

namespace veltrane {

std::function<std::string(const std::string& key)> DifficultyTextEnabler::localize;

std::string DifficultyTextEnabler::GetDifficultyKey(Difficulty difficulty) {
    // Strict here: a value outside the three has no word, rather than reading as Normal.
    for (const DifficultyFacts& f : kDifficultyFacts)
        if (f.difficulty == difficulty) return f.textKey;
    return "";
}

void DifficultyTextEnabler::Start() {
    const std::string key = GetDifficultyKey(GameHolder::CurrentDifficulty());
    if (auto* text = Object()->GetComponent<rt::Text>()) text->text = localize ? localize(key) : key;
}

}  // namespace veltrane
