#pragma once
// The per-difficulty values of the game and its fixed tuning. One per game screen.
#include <string>
#include <vector>

#include "core/types/Difficulty.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

class Parameters : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<Parameters>& Instance(rt::World& world) { return rt::InstanceOf<Parameters>(world); }
    /// The registered instance, or a default one when the screen has none (tools, tests).
    static const Parameters& Current(rt::World& world);
    /// The values of a screen with no parameters of its own.
    static const Parameters& Defaults();

    // Per difficulty, from the difficulties' table; anything but Easy and Hard reads as Normal.
    static int baseSize(Difficulty difficulty);
    static float cellSize(Difficulty difficulty);
    static float deckScale(Difficulty difficulty);
    static std::string DeviceBestScore(Difficulty difficulty);
    static std::string SavedGameFileName(Difficulty difficulty);
    static std::string LeaderboardName(Difficulty difficulty);
    static std::string ScreenshotName(Difficulty difficulty);
    /// Spacing of the board cells: a dragged deck cell (cellSize apart, scaled by 1/deckScale)
    /// then falls on one board cell each.
    static float BoardSpacing(Difficulty difficulty) { return cellSize(difficulty) / deckScale(difficulty); }

    int targetValue = 9;
    int deckCount = 3;
    std::vector<int> achievements{3, 4, 5, 6, 7, 8, 9};
    float retirementTripTime = 0.2f;
    float particleLifeTime = 2.0f;
    int minParticleCount = 50;
    int maxParticleCount = 100;
    float minParticleScale = 0.1f;
    float maxParticleScale = 0.3f;
    float maxTargetRange = 500;

protected:
    void Awake() override;
};

}  // namespace veltrane
