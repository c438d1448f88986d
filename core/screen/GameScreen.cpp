#include "core/screen/GameScreen.h"

#include "core/board/Base.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckController.h"
#include "core/deck/DeckTouchArea.h"
#include "core/deck/DragActivator.h"
#include "core/deck/DragScript.h"
#include "core/deck/KeyboardPlacement.h"
#include "core/deck/RotationIndicator.h"
#include "core/deck/ShowSelfTouch.h"
#include "core/flow/DifficultyTextEnabler.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/flow/Parameters.h"
#include "core/flow/ScoreLabel.h"
#include "core/screen/LandscapeArrangement.h"
#include "core/screen/ShapeLayout.h"
#include "profile/LoginManager.h"
#include "rewards/DealManager.h"
#include "runtime/Audio.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/SFXController.h"

namespace veltrane {
namespace {

constexpr float kDeckX[3] = {-340, 0, 340};
constexpr DeckName kDeckNames[3] = {DeckName::Deck0, DeckName::Deck1, DeckName::Deck2};

void CreateSurvivors(rt::World& world) {
    if (!GameHolder::Instance(world)) world.CreateObject("GameHolder")->AddComponent<GameHolder>();
    if (!DealManager::Instance(world)) world.CreateObject("DealManager")->AddComponent<DealManager>();
    if (!LoginManager::Instance(world)) world.CreateObject("LoginManager")->AddComponent<LoginManager>();
}

}  // namespace

GameScreen BuildGameScreen(rt::World& world, const GameScreenAuthoring& a) {
    GameScreen s;
    auto decorate = [&a](rt::GameObject* o, ScreenRole role) {
        if (a.decorate) a.decorate(*o, role);
        return o;
    };
    if (a.createSurvivors) CreateSurvivors(world);

    rt::GameObject* canvas = world.CreateObject("Canvas");
    canvas->SetTag("Canvas");
    canvas->SetLocalPosition({540, 960, 0});
    canvas->SetSize({1080, 1920});
    s.canvas = canvas;
    auto* shape = canvas->AddComponent<ShapeLayout>();

    rt::GameObject* managers = world.CreateObject("Managers", canvas);
    s.parameters = managers->AddComponent<Parameters>();
    managers->AddComponent<rt::AudioSource>();
    auto* sfx = managers->AddComponent<SFXController>();
    sfx->numbers = a.numberClips;
    for (const SoundEffect& e : kSoundEffects) *sfx->ClipSlot(e.effect) = a.effectClips[static_cast<size_t>(e.effect)];
    s.sfx = sfx;
    auto* deckController = managers->AddComponent<DeckController>();
    deckController->messagePanel = a.messagePanel;
    s.deckController = deckController;
    decorate(managers, ScreenRole::Managers);

    rt::GameObject* panel = world.CreateObject("GamePanel", canvas);
    panel->SetTag("GamePanel");
    panel->SetSize({1080, 1920});
    s.gamePanel = panel;
    shape->Enlarge(panel);

    rt::GameObject* logo = world.CreateObject("Logo", panel);
    logo->SetLocalPosition({0, 700, 0});
    logo->SetSize({360, 140});
    shape->Place(logo, {landscape::kSideX, landscape::kLogoY});
    s.logo = decorate(logo, ScreenRole::Logo);

    auto scoreObject = [&](const char* name, float x, ScreenRole role) {
        rt::GameObject* o = world.CreateObject(name, panel);
        o->SetLocalPosition({x, 520, 0});
        o->SetSize({360, 110});
        auto* text = o->AddComponent<rt::Text>("0", 84, rt::Color{60, 60, 80, 255});
        text->font = "display";
        o->AddComponent<ScoreLabel>();
        shape->Place(o, {landscape::kSideX + x * 0.68f, landscape::kScoreY});
        return decorate(o, role);
    };
    s.score = scoreObject("Score", -250, ScreenRole::Score);
    s.bestScore = scoreObject("BestScore", 250, ScreenRole::BestScore);

    rt::GameObject* difficultyLabel = world.CreateObject("Difficulty", panel);
    difficultyLabel->SetLocalPosition({0, 600, 0});
    difficultyLabel->SetSize({400, 60});
    difficultyLabel->AddComponent<rt::Text>("", 44, rt::Color{90, 90, 110, 255});
    difficultyLabel->AddComponent<DifficultyTextEnabler>();
    shape->Place(difficultyLabel, {landscape::kSideX, landscape::kTopBarY});
    decorate(difficultyLabel, ScreenRole::Difficulty);

    for (size_t i = 0; i < 3; ++i) {
        rt::GameObject* boardObject =
            world.CreateObject(std::string("Base") + DifficultyName(kAllDifficulties[i]), panel);
        boardObject->SetLocalPosition({0, 80, 0});
        boardObject->SetSize({672, 672});
        boardObject->SetLayoutFixed(true);  // the board reads the same in every language
        shape->Place(boardObject, landscape::kBoard);
        auto* board = boardObject->AddComponent<Base>();
        board->difficulty = kAllDifficulties[i];
        board->cellTemplate = a.boardCell[i];
        board->logo = logo;
        s.boards[i] = board;
        decorate(boardObject, ScreenRole::Board);
    }

    rt::GameObject* hand = world.CreateObject("Hand", canvas);
    hand->SetSize({120, 120});
    hand->blocksPointer = false;
    hand->SetLayoutFixed(true);  // placed where the finger is
    shape->Enlarge(hand);
    s.hand = hand;

    rt::GameObject* row = world.CreateObject("DeckRow", panel);
    row->SetLocalPosition({0, -480, 0});
    row->SetSize({1080, 300});
    row->SetLayoutFixed(true);  // the decks keep their order: keys 1 to 3 from the left
    shape->Place(row, {landscape::kSideX, landscape::kDeckY}, rt::Vec2{760, landscape::kWellSide});
    for (size_t i = 0; i < 3; ++i) {
        rt::GameObject* slot = world.CreateObject("DeckSlot" + std::to_string(i), row);
        slot->SetLocalPosition({kDeckX[i], 0, 0});
        slot->SetSize({300, 300});
        shape->Place(slot, {(static_cast<float>(i) - 1) * landscape::kDeckSpacing, 0},
                     rt::Vec2{landscape::kWellSide, landscape::kWellSide});
        s.slots[i] = decorate(slot, ScreenRole::DeckSlot);

        rt::GameObject* deckObject = world.CreateObject("Deck" + std::to_string(i), slot);
        deckObject->SetSize({240, 240});
        auto* deck = deckObject->AddComponent<Deck>();
        deck->deckName = kDeckNames[i];
        deck->entry = a.deckEntry[i];
        deck->pieceTemplates.assign(a.pieceCell.begin(), a.pieceCell.end());
        auto* drag = deckObject->AddComponent<DragScript>();
        drag->showHand = a.showHand;
        deckObject->AddComponent<DragActivator>();
        deckObject->AddComponent<ShowSelfTouch>()->selfHand = hand;
        deckObject->AddComponent<DeckTouchArea>();
        s.decks[i] = deck;
        s.drags[i] = drag;
        decorate(deckObject, ScreenRole::Deck);

        // Beside the deck, not in it: the deck's children are the cells of its piece.
        rt::GameObject* marker = world.CreateObject("RotationIndicator" + std::to_string(i), slot);
        marker->SetLocalPosition({0, -130, 0});
        marker->SetSize({28, 28});
        marker->blocksPointer = false;
        marker->AddComponent<rt::Image>(a.rotationInactive, "", 14.0f);
        auto* indicator = marker->AddComponent<RotationIndicator>();
        indicator->activeColor = a.rotationActive;
        indicator->inactiveColor = a.rotationInactive;
        drag->rotationIndicator = indicator;
        s.rotationIndicators[i] = indicator;
        decorate(marker, ScreenRole::RotationIndicator);
        deckController->deck.emplace_back(deck);
    }

    rt::GameObject* elevator = world.CreateObject("Elevator", canvas);
    elevator->blocksPointer = false;  // flying pieces and particles never take a touch
    elevator->SetLayoutFixed(true);
    shape->Enlarge(elevator);
    s.elevator = decorate(elevator, ScreenRole::Elevator);
    hand->SetAsLastSibling();
    hand->SetActive(false);
    decorate(hand, ScreenRole::Hand);

    // Last, so that it starts after every other component of the screen.
    rt::GameObject* controllerObject = world.CreateObject("GameController", canvas);
    controllerObject->SetTag("GameController");
    auto* gc = controllerObject->AddComponent<GameController>();
    for (auto& b : s.boards) gc->bases.push_back(b);
    gc->elevator = elevator;
    gc->scorePanel = s.score;
    gc->scorePanelBest = s.bestScore;
    for (auto& d : s.decks) gc->deck.push_back(d);
    gc->gameOverPanel = a.gameOverPanel;
    gc->achievementPanelTemplate = a.achievementPanel;
    gc->pieceTemplates.assign(a.pieceCell.begin(), a.pieceCell.end());
    for (auto& d : s.drags) d->gameController = gc;
    // Keyboard play drives the same drags.
    auto* keys = managers->AddComponent<KeyboardPlacement>();
    for (size_t i = 0; i < s.drags.size() && i < keys->decks.size(); ++i) keys->decks[i] = s.drags[i];
    s.gameController = gc;
    decorate(controllerObject, ScreenRole::GameController);
    decorate(panel, ScreenRole::GamePanel);
    decorate(canvas, ScreenRole::Canvas);
    return s;
}

void RegisterGameScreen(rt::World& world, GameScreenAuthoring authoring, const std::string& name,
                        std::function<void(const GameScreen&)> onBuilt) {
    // The authoring is moved into the builder, which therefore does not depend on the caller's
    // object. Each build only reads it, so the screen can be built many times, and an empty
    // onBuilt is skipped.
    world.RegisterScreen(name, [authoring = std::move(authoring), onBuilt = std::move(onBuilt)](rt::World& w) {
        GameScreen screen = BuildGameScreen(w, authoring);
        if (onBuilt) onBuilt(screen);
    });
}

}  // namespace veltrane
