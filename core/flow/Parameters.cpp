#include "core/flow/Parameters.h"

#include <memory>

#include "runtime/SingleInstance.h"

namespace veltrane {

rt::Ref<Parameters> Parameters::instance;

void Parameters::Awake() { rt::RegisterSingleInstance(instance, this); }

const Parameters& Parameters::Current() {
    if (Parameters* p = instance.Get()) return *p;
    static const auto defaults = std::make_shared<Parameters>();
    return *defaults;
}

int Parameters::baseSize(Difficulty difficulty) {
    if (difficulty == Difficulty::Easy) return 8;
    if (difficulty == Difficulty::Hard) return 6;
    return 7;
}

float Parameters::cellSize(Difficulty) { return 60; }

float Parameters::deckScale(Difficulty difficulty) {
    if (difficulty == Difficulty::Easy) return 0.71428573f;
    if (difficulty == Difficulty::Hard) return 0.53571427f;
    return 0.625f;
}

std::string Parameters::DeviceBestScore(Difficulty difficulty) {
    if (difficulty == Difficulty::Easy) return "deviceBestScoreEasyNew";
    if (difficulty == Difficulty::Hard) return "deviceBestScoreHardNew";
    return "deviceBestScoreNormalNew";
}

std::string Parameters::SavedGameFileName(Difficulty difficulty) {
    if (difficulty == Difficulty::Easy) return "/MySavedGameEasyNew.gameData";
    if (difficulty == Difficulty::Hard) return "/MySavedGameHardNew.gameData";
    return "/MySavedGameNormalNew.gameData";
}

std::string Parameters::LeaderboardName(Difficulty difficulty) {
    if (difficulty == Difficulty::Easy) return "leaderBoardEasyNew";
    if (difficulty == Difficulty::Hard) return "leaderBoardHardNew";
    return "leaderBoardNormalNew";
}

std::string Parameters::ScreenshotName(Difficulty difficulty) {
    if (difficulty == Difficulty::Easy) return "screenshotEasy";
    if (difficulty == Difficulty::Hard) return "screenshotHard";
    return "screenshotNormal";
}

}  // namespace veltrane
