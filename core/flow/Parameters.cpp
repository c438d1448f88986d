/*
 * Answers per-difficulty questions from the FactsOf table and gives access to the one registered
 * set of tuning values. The per-difficulty methods need no instance; Current falls back on
 * defaults, so its callers have no null to handle.
 */
#include "core/flow/Parameters.h"

#include <memory>

#include "runtime/SingleInstance.h"

namespace veltrane {

rt::Ref<Parameters> Parameters::instance;

void Parameters::Awake() { rt::RegisterSingleInstance(instance, this); }

const Parameters& Parameters::Current() {
    if (Parameters* p = instance.Get()) return *p;
    // Built at the first call that finds no registered instance and then reused, so the returned
    // reference does not dangle.
    static const auto defaults = std::make_shared<Parameters>();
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
