#pragma once
// Builds the logic objects of the game screen: the canvas, the three boards, the decks in
// their slots, the deck controller, the game controller, the parameters, the flight container.
#include <array>
#include <functional>
#include <string>

#include "core/screen/GameScreenAuthoring.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/World.h"

namespace veltrane {

class Base;
class Deck;
class DeckController;
class DragScript;
class GameController;
class Parameters;
class RotationIndicator;
class SFXController;

struct GameScreen {
    rt::Ref<rt::GameObject> canvas;
    rt::Ref<rt::GameObject> gamePanel;
    std::array<rt::Ref<Base>, 3> boards;
    std::array<rt::Ref<rt::GameObject>, 3> slots;
    std::array<rt::Ref<Deck>, 3> decks;
    std::array<rt::Ref<DragScript>, 3> drags;
    std::array<rt::Ref<RotationIndicator>, 3> rotationIndicators;
    rt::Ref<DeckController> deckController;
    rt::Ref<GameController> gameController;
    rt::Ref<Parameters> parameters;
    rt::Ref<SFXController> sfx;
    rt::Ref<rt::GameObject> elevator;
    rt::Ref<rt::GameObject> logo;
    rt::Ref<rt::GameObject> score;
    rt::Ref<rt::GameObject> bestScore;
    rt::Ref<rt::GameObject> hand;
};

inline constexpr const char* kGameScreenName = "Game";

/// Builds the screen's objects into the world (call between BeginBuild/EndBuild or from a
/// screen builder, so that every component wakes once the whole screen exists).
GameScreen BuildGameScreen(rt::World& world, const GameScreenAuthoring& authoring);

/// Registers the screen under `name`; onBuilt receives the objects each time it is built.
void RegisterGameScreen(rt::World& world, GameScreenAuthoring authoring, const std::string& name = kGameScreenName,
                        std::function<void(const GameScreen&)> onBuilt = {});

}  // namespace veltrane
