#include "tools/sim/SimGame.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "core/board/Base.h"
#include "core/board/BoardQuery.h"
#include "core/board/GamePiece.h"
#include "core/board/GridCell.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckController.h"
#include "core/deck/DeckLayout.h"
#include "core/deck/DragScript.h"
#include "core/flow/BoardRecord.h"
#include "core/flow/FindInterface.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/flow/IScoreDisplay.h"
#include "profile/LoginManager.h"
#include "profile/User.h"
#include "rewards/DealManager.h"

namespace veltrane::sim {
namespace {

// mkdtemp replaces the six X characters in place, which is why it gets the string's own writable
// buffer. An empty result means that no folder was made.
std::string MakeTempDir() {
    // Saving after every move stays cheap in a folder kept in memory.
    std::filesystem::path base = std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                     : std::filesystem::temp_directory_path();
    std::string pattern = (base / "veltrane-sim-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) return made;
    return {};
}

}  // namespace

SimGame::SimGame(const SimOptions& options, Difficulty d) : difficulty(d) {
    rt::TestWorld::Options o;
    o.seed = options.seed;
    o.captureLog = false;
    o.dataDir = options.dataDir;
    o.skipEmptyFrames = options.skipEmptyFrames;
    o.checkStillness = false;  // nobody watches: tweens need no frames here
    if (o.dataDir.empty()) o.dataDir = tempDir = MakeTempDir();
    std::error_code ec;
    std::filesystem::create_directories(o.dataDir, ec);
    tw = std::make_unique<rt::TestWorld>(o);
    rt::World& w = tw->world();
    // As in the game: saves are written by a thread of their own, a burst of moves costing one write.
    if (options.writeBehind) w.Data().WriteBehindOn();
    // Nobody watches the simulator: the values of a tween between its start and end need no frames.
    w.SetAnimationsNeedFrames(!options.skipEmptyFrames);
    w.CreateObject("GameHolder")->AddComponent<GameHolder>()->difficulty = d;
    w.CreateObject("DealManager")->AddComponent<DealManager>();
    w.CreateObject("LoginManager")->AddComponent<LoginManager>()->GetLocalUser();
    RegisterGameScreen(w, GameScreenAuthoring::Defaults(), kGameScreenName,
                       [this](const GameScreen& s) { screen = s; });
}

SimGame::~SimGame() {
    // The world goes first, so that its folder is not removed while it is still in use.
    tw.reset();
    if (!tempDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(tempDir, ec);
    }
}

GameController& SimGame::Controller() const { return *screen.gameController; }

// Also starts the next game: autoplay calls it again on the same object, and the callback
// registered in the constructor then refreshes the screen member.
void SimGame::Open() {
    tw->world().LoadScreenNow(kGameScreenName);
    tw->Step();
    WaitForDecks();
}

void SimGame::WaitForDecks() {
    tw->StepUntil([&] { return screen.deckController->filledDeckCount() > 0; }, 5);
}

void SimGame::Apply(const SimScript& s) {
    GameController& gc = Controller();
    if (s.rotations)
        if (DealManager* deals = DealManager::Instance(*tw).Get())
            deals->RotationCountChanged(*s.rotations - deals->rotationLeft);
    Base& board = *gc.MyBase();
    if (s.board) {
        for (int x = 0; x < board.size; ++x)
            for (int y = 0; y < board.size; ++y)
                for (rt::GameObject* child : board.Cell(x, y)->Children()) tw->world().DestroyImmediate(child);
        for (const SimCell& c : *s.board) gc.CreateBoardPiece(c.posx, c.posy, c.value);
    }
    if (s.decks) {
        for (auto& d : screen.decks) d->Clear();
        for (size_t i = 0; i < 3; ++i)
            if ((*s.decks)[i].type >= 0) screen.decks[i]->CreateItems((*s.decks)[i].type, (*s.decks)[i].values);
    }
    if (s.score) gc.SetScore(*s.score);
    if (s.board || s.decks || s.score) {
        // A game set up by hand did not come from its deal: no replay can be kept of it.
        gc.StopRecording();
        gc.SetCanDrag();  // as after a move: decks refill if all are empty, and the game is saved
        WaitForDecks();
    }
}

// Depends on the piece now in the deck, so the answer changes once the deck is refilled. The deck
// index is not checked here; Play checks it before calling.
std::vector<XY> SimGame::Offsets(const SimMove& m) const {
    const Deck& deck = *screen.decks[static_cast<size_t>(m.deck)];
    return DeckLayout::BoardOffsets(deck.pieceType, static_cast<RotationState>(m.rotation));
}

std::vector<XY> SimGame::Targets(const SimMove& m) const { return BoardQuery::Cover(Offsets(m), XY(m.x, m.y)); }

SimGame::Result SimGame::Play(const SimMove& m) {
    GameController& gc = Controller();
    if (gc.GetDropState() != DropState::CanDrag || m.deck < 0 || m.deck > 2 || m.rotation < 0 || m.rotation > 3)
        return {};
    Deck& deck = *screen.decks[static_cast<size_t>(m.deck)];
    DragScript& drag = *screen.drags[static_cast<size_t>(m.deck)];
    if (!deck.HasCells() || !BoardQuery::Fits(*gc.MyBase(), Offsets(m), XY(m.x, m.y))) return {};
    std::vector<GridCell*> cells;
    for (const XY& t : Targets(m)) cells.push_back(gc.MyBase()->Cell(t.posx, t.posy)->GetComponent<GridCell>());
    // A single cell ignores taps, so its turn never matters.
    for (int taps = 0;
         deck.Cells().size() >= 2 && drag.rotationState != static_cast<RotationState>(m.rotation) && taps < 4; ++taps) {
        const RotationState before = drag.rotationState;
        drag.Rotate();
        if (drag.rotationState == before) return {};  // refused: the game shows its message and nothing turns
    }
    const double start = tw->world().Time();
    drag.DropAt(cells);
    tw->StepUntil([&] { return gc.GetDropState() == DropState::CanDrag || gc.GetDropState() == DropState::GameOver; },
                  600);
    return {true, tw->world().Time() - start};
}

std::vector<SimMove> SimGame::ValidMoves(bool withTurns) const {
    std::vector<SimMove> out;
    const GameController& gc = Controller();
    if (gc.GetDropState() != DropState::CanDrag) return out;
    const Base& board = *gc.MyBase();
    for (int d = 0; d < 3; ++d) {
        if (!screen.decks[static_cast<size_t>(d)]->HasCells()) continue;
        for (int r = 0; r < (withTurns ? 4 : 1); ++r) {
            for (int y = 0; y < board.size; ++y) {
                for (int x = 0; x < board.size; ++x) {
                    const SimMove m{d, x, y, r};
                    if (BoardQuery::Fits(board, Offsets(m), XY(x, y))) out.push_back(m);
                }
            }
        }
    }
    return out;
}

int SimGame::ChooseGreedy(const std::vector<SimMove>& choices, rt::Random& pick) const {
    // Starting below zero lets a move that touches nothing win when there is no better one. Touch
    // counts of 0, 2, 1, 2 leave the indices 1 and 3 as ties.
    int best = -1;
    std::vector<size_t> ties;
    for (size_t i = 0; i < choices.size(); ++i) {
        const int t = Touches(choices[i]);
        if (t > best) best = t, ties.clear();
        if (t == best) ties.push_back(i);
    }
    if (ties.empty()) return -1;
    return static_cast<int>(ties[static_cast<size_t>(pick.Range(0, static_cast<int>(ties.size())))]);
}

int SimGame::Touches(const SimMove& m) const {
    const Base& board = *Controller().MyBase();
    const auto cells = screen.decks[static_cast<size_t>(m.deck)]->Cells();
    const auto targets = Targets(m);
    int n = 0;
    for (size_t i = 0; i < targets.size() && i < cells.size(); ++i)
        n += static_cast<int>(BoardQuery::EqualNeighbours(board, targets[i], cells[i]->value).size());
    return n;
}

rules::GameState SimGame::Model() const {
    // The screen plays the rules model: its state is the game, with the player's rotations.
    rules::GameState m = Controller().State();
    m.rotationsLeft = Controller().RotationsLeft();
    m.over = Over();
    return m;
}

bool SimGame::Over() const { return Controller().GetDropState() == DropState::GameOver; }

void SimGame::FinishGameOver() {
    if (Over()) tw->Advance(2.2);
}

nlohmann::ordered_json SimGame::StateLine(int moveIndex, bool valid, double seconds) const {
    using Json = nlohmann::ordered_json;
    GameController& gc = Controller();
    const Base& board = *gc.MyBase();
    Json line = Json::object();
    line["move"] = moveIndex;
    line["valid"] = valid;
    // The very record the game saves after the move.
    const Game record = BoardRecord::Capture(&board, board.size, gc.deck);
    line["board"] = record.onBoardValues;
    Json decks = Json::array();
    const std::vector<int32_t>* lists[3] = {&record.deck0, &record.deck1, &record.deck2};
    const int32_t types[3] = {record.deck0type, record.deck1type, record.deck2type};
    for (size_t n = 0; n < 3; ++n) {
        Json deck = Json::object();
        if (!lists[n]->empty()) {
            deck["type"] = types[n];
            deck["values"] = *lists[n];
        }
        decks.push_back(std::move(deck));
    }
    line["decks"] = std::move(decks);
    line["score"] = gc.TotalScore();
    line["best"] = gc.BestScore();
    line["state"] = DropStateName(gc.GetDropState());
    Json achievements = Json::object();
    const User* user = gc.LocalUser();
    for (Difficulty d : kAllDifficulties) {
        auto it = user->achievements.find(d);
        achievements[DifficultyName(d)] = it == user->achievements.end() ? Json::array() : Json(it->second);
    }
    line["achievements"] = std::move(achievements);
    DealManager* deals = DealManager::Instance(*tw).Get();
    line["rotationLeft"] = deals ? deals->rotationLeft : 0;
    line["seconds"] = std::round(seconds * 1e6) / 1e6;  // whole frames, without float noise
    return line;
}

}  // namespace veltrane::sim
