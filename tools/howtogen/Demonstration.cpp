#include "tools/howtogen/Demonstration.h"

#include <algorithm>
#include <cmath>

#include "app/screens/GameScreen.h"
#include "core/board/Base.h"
#include "core/board/GridCell.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckController.h"
#include "core/deck/DragScript.h"
#include "core/flow/DropState.h"
#include "core/flow/FindInterface.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "core/flow/IScoreDisplay.h"
#include "core/flow/Parameters.h"
#include "presentation/howto/HowToCaptions.h"
#include "presentation/panels/SettingsWiring.h"
#include "profile/LoginManager.h"
#include "rewards/DealManager.h"
#include "runtime/ui/Image.h"

namespace veltrane::howtogen {
namespace {

constexpr float kHandSize = 190;
constexpr const char* kScreen = "HowToGame";

rt::TestWorld::Options Quiet() {
    rt::TestWorld::Options o;
    o.seed = 11;
    o.captureLog = true;
    return o;
}

// Two parabolas that meet at 0.5, so motion starts and ends slowly: 0.25 gives 0.125, 0.5 gives
// 0.5 and 0.75 gives 0.875.
float EaseInOut(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }

/// The game screen as played, without the panels it opens: the film is of the board, and a
/// panel (an achievement, the game over) would cover every chapter after it.
GameScreenAuthoring FilmAuthoring(rt::World& w) {
    GameScreenAuthoring a = screens::GameAuthoring(w);
    a.achievementPanel = nullptr;
    a.gameOverPanel = nullptr;
    return a;
}

}  // namespace

Demonstration::Demonstration(WebmEncoder& enc, int width, int height)
    : encoder(enc), tw(Quiet()), out(width, height), sound(std::make_shared<SoundTrack>(tw.world())) {
    rt::World& w = tw.world();
    w.SetAudio(sound);
    w.Device().language = "en";
    w.CreateObject("GameHolder")->AddComponent<GameHolder>()->difficulty = Difficulty::Easy;
    w.CreateObject("DealManager")->AddComponent<DealManager>();
    auto* login = w.CreateObject("LoginManager")->AddComponent<LoginManager>();
    login->GetLocalUser();
    // The demonstration's player holds every achievement already: the cascade earns none, so
    // neither a panel nor its chime breaks into the film.
    if (login->localUser) {
        const std::vector<int>& all = Parameters::Current(w).achievements;
        login->localUser->achievements[Difficulty::Easy].assign(all.begin(), all.end());
    }
    CreateSettingsManagers(w);
    RegisterGameScreen(w, FilmAuthoring(w), kScreen, [this](const GameScreen& s) { screen = s; });
}

Demonstration::~Demonstration() = default;

rt::Vec2 Demonstration::At(rt::GameObject* o) const {
    const rt::Vec3 p = o->WorldPosition();
    return {p.x, p.y};
}

rt::Vec2 Demonstration::CellAt(int x, int y) const { return At(screen.gameController->MyBase()->Cell(x, y)); }

// Picture n is due once n / kFramesPerSecond seconds have passed since start, so picture 0 is due
// at once. A call with nothing due does nothing, and a longer jump of the clock yields several
// pictures of the same state. The 1e-6 keeps a time that rounding left just under a whole picture
// from being counted late.
void Demonstration::Catch() {
    // A picture for every film frame the world's clock has passed.
    while (ok && pictures <= static_cast<int>((tw->Time() - start) * howto::kFramesPerSecond + 1e-6) &&
           pictures < static_cast<int>(howto::kLength * howto::kFramesPerSecond)) {
        out.Render(tw.world());
        const SDL_Surface* s = out.Surface();
        ok = encoder.AddPicture(static_cast<const uint8_t*>(s->pixels), s->pitch);
        // An interval shorter than one picture truncates to 0, which the test below rejects before
        // it could divide by zero.
        const int every = static_cast<int>(stillsEvery * howto::kFramesPerSecond);
        if (!stillsFolder.empty() && every > 0 && pictures % every == 0)
            out.SavePng(stillsFolder + "/still_" + std::to_string(pictures / howto::kFramesPerSecond) + "s.png");
        ++pictures;
    }
}

void Demonstration::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        tw.Step();
        Catch();
    }
}

// Waits for a film time, counted from start. If that time has already passed it returns at once,
// so a gesture that overruns shortens the next pause instead of shifting the later chapters.
void Demonstration::HoldUntil(double seconds) {
    while (ok && tw->Time() - start < seconds) Step();
}

void Demonstration::ShowHand(bool shown) {
    if (rt::GameObject* h = hand.Get()) {
        h->SetActive(shown);
        // Scene changes may add objects to the canvas, so the hand goes back to the end of the
        // sibling order, where it is drawn over the others.
        h->SetAsLastSibling();
    }
}

// Puts the fingertip, not the centre of the picture, on the given world point. The canvas position
// is subtracted because the hand is the canvas's child and takes a local position.
void Demonstration::PlaceHand(rt::Vec2 tip, bool pressed) {
    fingertip = tip;
    rt::GameObject* h = hand.Get();
    if (!h) return;
    // The hand's fingertip is near the top of its art, a little left of the middle.
    const rt::Vec2 canvas = At(screen.canvas.Get());
    // A pressed hand shrinks about its fingertip, since the offset shrinks too: the centre lies
    // 9.5 right and 87.4 below the tip at full size, 8.55 and 78.66 when pressed.
    const float k = pressed ? 0.9f : 1.0f;
    h->SetLocalPosition(
        {tip.x - canvas.x + (0.5f - 0.45f) * kHandSize * k, tip.y - canvas.y - (0.5f - 0.04f) * kHandSize * k, 0});
    h->SetLocalScale(k);
}

void Demonstration::MoveHand(rt::Vec2 to, double seconds) {
    // Copied first, because PlaceHand overwrites fingertip on each pass.
    const rt::Vec2 from = fingertip;
    const int frames = std::max(1, static_cast<int>(seconds / rt::TestWorld::kFrameTime));
    for (int i = 1; i <= frames; ++i) {
        PlaceHand(from + (to - from) * EaseInOut(static_cast<float>(i) / frames), false);
        Step();
    }
}

// Drags the deck's piece so that its first child ends on cell (x, y). The deck must hold a piece,
// as its first child is the grip. Catch follows each pointer call and adds a picture only if the
// clock makes one due.
void Demonstration::DragDeck(int i, int x, int y, double seconds) {
    Deck& deck = *screen.decks[static_cast<size_t>(i)];
    DragScript& drag = *screen.drags[static_cast<size_t>(i)];
    rt::GameObject* first = deck.Object()->Child(0);
    const rt::Vec2 from = At(first);
    MoveHand(from, 0.6);
    PlaceHand(from, true);
    tw.Press(from);
    Catch();
    Step(6);
    const rt::Vec2 lift = from + rt::Vec2{0, 24};
    PlaceHand(lift, true);
    tw.Move(lift);  // the drag begins: the piece grows to the board's size
    Catch();
    // Measured only after the drag has begun, because the growth changes the distance between the
    // deck's object and its first child.
    const rt::Vec2 offset = At(first) - At(deck.Object());
    // Works back from the cell to the pointer, taking the dragged deck to hang yOffset above it.
    // With a cell at (500, 700), an offset of (-40, 0) and a yOffset of 100, the pointer goes to
    // (540, 600).
    const rt::Vec2 to = CellAt(x, y) - offset - rt::Vec2{0, drag.yOffset};
    const int moves = std::max(2, static_cast<int>(seconds / rt::TestWorld::kFrameTime));
    for (int k = 1; k <= moves; ++k) {
        const rt::Vec2 p = lift + (to - lift) * EaseInOut(static_cast<float>(k) / moves);
        PlaceHand(p, true);
        tw.Move(p);
        Catch();
    }
    Step(8);  // held over the lit cells a moment
    tw.Release(to);
    PlaceHand(to, false);
    Catch();
}

void Demonstration::TapDeck(int i) {
    rt::GameObject* first = screen.decks[static_cast<size_t>(i)]->Object()->Child(0);
    const rt::Vec2 at = At(first);
    MoveHand(at, 0.6);
    PlaceHand(at, true);
    Step(6);
    tw.Tap(at);
    Catch();
    PlaceHand(at, false);
}

void Demonstration::SetBoard(std::initializer_list<std::array<int, 3>> cells) {
    GameController& gc = *screen.gameController;
    Base& board = *gc.MyBase();
    for (int x = 0; x < board.size; ++x)
        for (int y = 0; y < board.size; ++y)
            for (rt::GameObject* child : board.Cell(x, y)->Children()) tw->DestroyImmediate(child);
    for (const auto& c : cells) gc.CreateBoardPiece(c[0], c[1], c[2]);
}

// A negative type leaves the deck empty, and values is then ignored.
void Demonstration::SetDeck(int i, int type, std::vector<int> values) {
    Deck& deck = *screen.decks[static_cast<size_t>(i)];
    deck.Clear();
    if (type >= 0) deck.CreateItems(type, values);
}

void Demonstration::Settle() {
    screen.gameController->SetCanDrag();
    Step(30);
}

bool Demonstration::Film() {
    if (!out.Ok()) return false;
    tw->LoadScreenNow(kScreen);
    tw.Step();
    if (!screen.gameController) return false;
    // The opening deal is over before the film sets its own scenes.
    tw.StepUntil(
        [&] {
            return screen.deckController->filledDeckCount() > 0 &&
                   screen.gameController->GetDropState() == DropState::CanDrag;
        },
        5);
    tw.Advance(1);
    rt::GameObject* h = tw->CreateObject("DemoHand", screen.canvas.Get());
    h->SetSize({kHandSize, kHandSize});
    h->blocksPointer = false;
    h->AddComponent<rt::Image>(rt::Color{255, 255, 255, 255}, "hand")->raycastTarget = false;
    hand = h;
    ShowHand(false);
    start = tw->Time();
    const auto& ch = howto::kChapters;

    // Drag a piece onto free cells.
    SetBoard({{1, 1, 2}, {6, 1, 5}, {0, 6, 7}, {5, 5, 1}, {7, 3, 3}});
    SetDeck(0, 1, {4, 6});
    SetDeck(1, 0, {8});
    SetDeck(2, 7, {1, 3, 5});
    Settle();
    HoldUntil(ch[0].start + 0.8);
    ShowHand(true);
    PlaceHand({540, 180}, false);
    DragDeck(0, 2, 3, 1.1);
    MoveHand({760, 300}, 0.8);
    HoldUntil(ch[1].start);

    // Equal neighbours merge: the resting cell goes up by one.
    ShowHand(false);
    SetBoard({{1, 1, 2}, {4, 4, 3}, {0, 6, 7}, {6, 6, 1}});
    SetDeck(0, 0, {3});
    SetDeck(1, -1, {});
    SetDeck(2, 0, {6});
    Settle();
    HoldUntil(ch[1].start + 0.8);
    ShowHand(true);
    DragDeck(0, 3, 4, 1.0);
    MoveHand({760, 300}, 0.8);
    HoldUntil(ch[2].start);

    // A cascade up to 9, which scores and flies off.
    ShowHand(false);
    SetBoard({{2, 2, 5}, {3, 2, 6}, {4, 2, 7}, {5, 2, 8}, {0, 6, 2}, {6, 6, 4}, {1, 5, 1}});
    SetDeck(0, -1, {});
    SetDeck(1, 0, {5});
    SetDeck(2, 1, {2, 3});
    Settle();
    HoldUntil(ch[2].start + 0.8);
    ShowHand(true);
    DragDeck(1, 1, 2, 1.2);
    MoveHand({760, 320}, 0.8);
    HoldUntil(ch[3].start);

    // A tap turns a piece; placing it turned costs a rotation.
    ShowHand(false);
    SetBoard({{1, 1, 6}, {6, 6, 4}, {0, 3, 2}});
    SetDeck(0, 1, {3, 7});
    SetDeck(1, -1, {});
    SetDeck(2, -1, {});
    if (DealManager* deals = DealManager::Instance(tw).Get()) deals->RotationCountChanged(3 - deals->rotationLeft);
    Settle();
    HoldUntil(ch[3].start + 0.8);
    ShowHand(true);
    TapDeck(0);
    Step(30);
    TapDeck(0);
    Step(30);
    TapDeck(0);
    Step(24);
    DragDeck(0, 4, 3, 1.0);
    MoveHand({760, 320}, 0.8);
    HoldUntil(ch[4].start);

    // The last piece placed, all three decks fill again.
    ShowHand(false);
    SetBoard({{1, 1, 6}, {6, 6, 4}, {0, 3, 2}, {4, 3, 7}, {4, 4, 3}});
    SetDeck(0, -1, {});
    SetDeck(1, -1, {});
    SetDeck(2, 0, {1});
    Settle();
    HoldUntil(ch[4].start + 0.8);
    ShowHand(true);
    DragDeck(2, 6, 1, 1.0);
    MoveHand({860, 220}, 0.8);
    HoldUntil(ch[5].start);

    // A full board: when no piece fits anywhere, the game is over.
    ShowHand(false);
    SetBoard({{0, 0, 1}, {1, 0, 3}, {2, 0, 5}, {3, 0, 7}, {4, 0, 1}, {5, 0, 3}, {6, 0, 5}, {7, 0, 7}, {0, 1, 4},
              {1, 1, 6}, {2, 1, 8}, {3, 1, 2}, {4, 1, 4}, {5, 1, 6}, {6, 1, 8}, {7, 1, 2}, {0, 2, 1}, {1, 2, 3},
              {2, 2, 5}, {3, 2, 7}, {4, 2, 1}, {5, 2, 3}, {6, 2, 5}, {7, 2, 7}, {0, 3, 4}, {1, 3, 6}, {2, 3, 8},
              {3, 3, 2}, {5, 3, 4}, {6, 3, 6}, {7, 3, 8}, {0, 4, 1}, {1, 4, 3}, {2, 4, 5}, {3, 4, 7}, {4, 4, 1},
              {5, 4, 3}, {6, 4, 5}, {7, 4, 7}, {0, 5, 4}, {1, 5, 6}, {2, 5, 8}, {3, 5, 2}, {4, 5, 4}, {5, 5, 6},
              {6, 5, 8}, {7, 5, 2}, {0, 6, 1}, {1, 6, 3}, {2, 6, 5}, {3, 6, 7}, {4, 6, 1}, {5, 6, 3}, {6, 6, 5},
              {7, 6, 7}, {0, 7, 4}, {1, 7, 6}, {2, 7, 8}, {3, 7, 2}, {4, 7, 4}, {5, 7, 6}, {6, 7, 8}, {7, 7, 2}});
    SetDeck(0, 1, {5, 1});
    SetDeck(1, 7, {2, 6, 4});
    SetDeck(2, 9, {7, 3, 5, 8});
    Step(10);
    HoldUntil(howto::kLength);
    return ok && pictures == static_cast<int>(howto::kLength * howto::kFramesPerSecond);
}

}  // namespace veltrane::howtogen
