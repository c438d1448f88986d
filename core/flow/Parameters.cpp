#include "core/flow/Parameters.h"

#include <memory>

#include "runtime/SingleInstance.h"

namespace veltrane {

void Parameters::Awake() { rt::RegisterSingleInstance(this); }

const Parameters& Parameters::Current(rt::World& world) {
    if (Parameters* p = Instance(world).Get()) return *p;
    return Defaults();
}

const Parameters& Parameters::Defaults() {
    static const auto defaults = std::make_shared<const Parameters>();
    return *defaults;
}

int Parameters::baseSize(Difficulty difficulty) { return FactsOf(difficulty).boardSide; }
float Parameters::cellSize(Difficulty difficulty) { return FactsOf(difficulty).cellSize; }
float Parameters::deckScale(Difficulty difficulty) { return FactsOf(difficulty).deckScale; }
std::string Parameters::DeviceBestScore(Difficulty difficulty) { return FactsOf(difficulty).deviceBestKey; }
std::string Parameters::SavedGameFileName(Difficulty difficulty) { return FactsOf(difficulty).savedGameFile; }
std::string Parameters::LeaderboardName(Difficulty difficulty) { return FactsOf(difficulty).leaderboard; }
std::string Parameters::ScreenshotName(Difficulty difficulty) { return FactsOf(difficulty).screenshot; }

}  // namespace veltrane
