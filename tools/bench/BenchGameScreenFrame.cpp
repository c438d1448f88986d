// CPU time of one frame of the game screen as players see it, at peak effects: three
// bursts of particles at once (as when three 9s land together) and copies of pieces flying
// to their neighbours, with the frame step and the drawing into an off-screen surface.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <string_view>

#include "app/screens/GameScreen.h"
#include "app/screens/MainMenuScreen.h"
#include "app/screens/Screens.h"
#include "core/board/Base.h"
#include "core/board/GamePiece.h"
#include "core/flow/GameController.h"
#include "core/save/GameCodec.h"
#include "runtime/Log.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/sdl/OffscreenRenderer.h"

namespace {

using namespace veltrane;

constexpr int kBurstEvery = 120;   // frames: a burst's particles live two seconds
constexpr int kFlightsEvery = 15;  // frames: a copy flies 0.2 s, then waits 0.1 s
constexpr int kFlights = 6;

/// An Easy board two-thirds full, so the drawing has as much to do as in a late game.
Game BusyBoard() {
    Game g;
    g.totalScore = 1863;
    g.bestScore = 2430;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) g.onBoardValues.push_back((x + 2 * y) % 3 == 0 ? 0 : 1 + (x * 3 + y * 5) % 8);
    g.deck0 = {3, 5};
    g.deck0type = 1;
    g.deck1 = {6, 2, 7};
    g.deck1type = 7;
    g.deck2 = {8, 1, 4, 2};
    g.deck2type = 9;
    return g;
}

struct Scene {
    rt::TestWorld tw;
    GameController* controller = nullptr;

    Scene() {
        const auto bytes = EncodeGame(BusyBoard());
        tw.Data().Write("/MySavedGameEasyNew.gameData",
                        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
        screens::InstallGameContent(tw.world());
        tw->LoadScreenNow(screens::kGameScreen);
        tw.Advance(1.0);
        controller = tw->FindWithTag("GameController")->GetComponent<GameController>();
    }
    Base& Board() { return *controller->MyBase(); }

    void Bursts() {
        int made = 0;
        for (int y = 0; y < 8 && made < 3; y += 3)
            for (int x = 1; x < 8 && made < 3; x += 3)
                if (GamePiece* p = Board().GetGamePiece(x, y)) {
                    p->BurstParticles();
                    ++made;
                }
    }
    /// Copies of resting pieces flying to the cell beside them, as in a merge.
    void Flights() {
        int made = 0;
        for (int y = 0; y < 8 && made < kFlights; ++y)
            for (int x = 0; x + 1 < 8 && made < kFlights; ++x) {
                GamePiece* p = Board().GetGamePiece(x, y);
                rt::GameObject* to = Board().Cell(x + 1, y);
                if (!p || !to) continue;
                rt::GameObject* copy = tw->Instantiate(controller->pieceTemplates[0], p->Object()->Parent());
                copy->GetComponent<GamePiece>()->SetValue(p->value);
                // The neighbour goes up by one when the copy lands, as in a merge.
                const GamePiece* neighbour = Board().GetGamePiece(x + 1, y);
                copy->GetComponent<GamePiece>()->CloneToRetire(to, neighbour ? neighbour->value + 1 : 0);
                ++made;
            }
    }
};

void GameScreenFrame(benchmark::State& state, bool draw, bool effects = true, bool partial = true) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    rt::Log::SetQuiet(true);
    Scene scene;
    rt::sdl::OffscreenRenderer out(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (draw && !out.Ok()) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    out.Scene().SetPartialRedraw(partial);
    int frame = 0;
    auto one = [&] {
        if (effects && frame % kBurstEvery == 0) scene.Bursts();
        if (effects && frame % kFlightsEvery == 0) scene.Flights();
        scene.tw->Step(rt::TestWorld::kFrameTime);
        if (draw) out.Render(scene.tw.world());
        ++frame;
    };
    // Two rounds of effects first, so every texture the frame needs is made before timing.
    for (int i = 0; i < 2 * kBurstEvery; ++i) one();
    // VELTRANE_BENCH_PNG=<folder>: keep a frame with a fresh burst and copies in flight, to
    // check the look by eye; and the same frame drawn without the software shortcuts, as the
    // GPU draws it, to compare.
    if (const char* dir = std::getenv("VELTRANE_BENCH_PNG"); draw && dir && *dir) {
        for (int i = 0; i < 8; ++i) one();
        const std::string name = std::string(dir) + "/game_" + std::to_string(out.Width()) + "x" +
                                 std::to_string(out.Height()) + (effects ? "_peak" : "_rest");
        out.SavePng(name + ".png");
        out.Scene().SetSoftwareShortcuts(false);
        out.Render(scene.tw.world());
        out.SavePng(name + "_reference.png");
        out.Scene().SetSoftwareShortcuts(true);
    }
    double objects = 0, redrawn = 0;
    for (auto _ : state) {
        one();
        objects += static_cast<double>(scene.tw->ComponentCount());
        redrawn += out.Scene().LastFrame().redrawnShare;
    }
    state.counters["redrawn"] = benchmark::Counter(redrawn / static_cast<double>(state.iterations()));
    state.counters["components"] = benchmark::Counter(objects / static_cast<double>(state.iterations()));
    if (draw) state.counters["drawCalls"] = out.Scene().LastFrame().drawCalls;
}

/// A frame of a drag: a deck held and moved over the board, one pointer move a frame, as in
/// the peer comparison's scripted drag (back and forth across the board, up and down a little).
void BM_GameScreenFrameDrag(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    rt::Log::SetQuiet(true);
    Scene scene;
    rt::sdl::OffscreenRenderer out(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    if (!out.Ok()) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    auto at = [](int k) {
        float p = static_cast<float>(k % 20) / 20;
        if ((k / 20) % 2) p = 1 - p;
        return rt::Vec2{540 - 300 + 600 * p, 960 - 200 + 50 * static_cast<float>(k % 10)};
    };
    scene.tw.Press({540, 480});
    int k = 0;
    auto one = [&] {
        scene.tw.Move(at(k++));
        out.Render(scene.tw.world());
    };
    for (int i = 0; i < 60; ++i) one();
    double redrawn = 0, regions = 0;
    for (auto _ : state) {
        one();
        redrawn += out.Scene().LastFrame().redrawnShare;
        regions += static_cast<double>(out.Scene().LastRegions().size());
    }
    state.counters["redrawn"] = benchmark::Counter(redrawn / static_cast<double>(state.iterations()));
    state.counters["regions"] = benchmark::Counter(regions / static_cast<double>(state.iterations()));
}

void BM_GameScreenFramePeakEffects(benchmark::State& state) { GameScreenFrame(state, true); }
void BM_GameScreenStepPeakEffects(benchmark::State& state) { GameScreenFrame(state, false); }
/// Every frame drawn whole, as without redrawing only what changed.
void BM_GameScreenFramePeakEffectsWhole(benchmark::State& state) { GameScreenFrame(state, true, true, false); }
/// The same screen at rest, for comparison.
void BM_GameScreenFrameAtRest(benchmark::State& state) { GameScreenFrame(state, true, false); }
BENCHMARK(BM_GameScreenFramePeakEffects)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameScreenFramePeakEffectsWhole)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameScreenStepPeakEffects)->Args({540, 960})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameScreenFrameAtRest)->Args({540, 960})->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameScreenFrameDrag)->Args({540, 960})->Unit(benchmark::kMicrosecond);

}  // namespace
