/*
 * Keeps the result it is handed and writes the score into a text under its object, with " *" added
 * for a new best.
 */
#include "core/flow/GameOverSummary.h"

#include "runtime/GameObject.h"
#include "runtime/ui/Text.h"

namespace veltrane {

void GameOverSummary::InitiateGameOver(int finalScore, bool isNewHighScore, const std::string& path) {
    score = finalScore;
    newHighScore = isNewHighScore;
    easyPath = path;
    if (auto* text = Object()->GetComponentInChildren<rt::Text>(true))
        text->text = std::to_string(score) + (newHighScore ? " *" : "");
}

}  // namespace veltrane
