// The game screen in a real window, played with a gamepad alone: SDL's virtual pad is plugged
// in while the game runs, the d-pad lifts the left deck's piece and moves it, A places it, X
// turns the next deck's piece, the d-pad takes it to a corner and A places it (paid with a rotation), Start opens
// the settings and B closes them; then the pad is pulled out. Run under a display (Xvfb).
// Usage: veltrane_pad_play DATA_DIR [PICTURE_DIR]
#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/screens/Screens.h"
#include "core/board/Base.h"
#include "core/deck/DragScript.h"
#include "core/deck/KeyboardPlacement.h"
#include "core/flow/GameController.h"
#include "presentation/navigation/BackKeyButton.h"
#include "presentation/navigation/FocusNavigator.h"
#include "presentation/panels/SettingsWiring.h"
#include "rewards/DealManager.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"
#include "runtime/sdl/SdlGame.h"

namespace {

using namespace veltrane;

int PiecesOnBoard(rt::World& w) {
    rt::GameObject* o = w.FindWithTag("GameController");
    GameController* gc = o ? o->GetComponent<GameController>() : nullptr;
    Base* board = gc ? gc->MyBase() : nullptr;
    if (!board) return -1;
    int n = 0;
    for (int x = 0; x < board->size; ++x)
        for (int y = 0; y < board->size; ++y) n += board->GetGamePiece(x, y) ? 1 : 0;
    return n;
}

DragScript* DeckDrag(rt::World& w, int i) {
    KeyboardPlacement* keys = KeyboardPlacement::Instance(w).Get();
    return keys ? keys->decks[static_cast<size_t>(i)].Get() : nullptr;
}

/// One step of the play: what to do, then what must hold before the next step (checked until
/// the step's time runs out).
struct Step {
    std::string what;
    std::function<void(rt::World&)> act;
    std::function<bool(rt::World&)> done;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: veltrane_pad_play DATA_DIR [PICTURE_DIR]\n");
        return 2;
    }
    const std::string pictures = argc > 2 ? argv[2] : "";
    std::vector<std::string> log;
    rt::Log::SetQuiet(true);
    rt::Log::SetSink([&log](bool, std::string_view line) { log.emplace_back(line); });
    auto logged = [&log](const std::string& what) {
        for (const std::string& l : log)
            if (l.find(what) != std::string::npos) return true;
        return false;
    };

    rt::World world;
    auto data = std::make_shared<rt::DataFolder>(argv[1]);
    world.SetDataFolder(data);
    world.SetPrefs(std::make_shared<rt::PreferenceStore>(data->FullPath("/preferences.json")));
    world.Device().language = "en";
    world.Rand().Seed(7);
    screens::InstallGameContent(world);

    SDL_Joystick* pad = nullptr;
    int padIndex = -1;
    auto button = [&pad](SDL_GameControllerButton b, bool down) {
        if (pad) SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
    };
    int placedFirst = 0, rotationsBefore = 0;
    std::vector<Step> steps;
    auto press = [&](const char* what, SDL_GameControllerButton b, std::function<bool(rt::World&)> done = nullptr) {
        steps.push_back({std::string(what) + " down", [&button, b](rt::World&) { button(b, true); }, nullptr});
        steps.push_back({std::string(what) + " up", [&button, b](rt::World&) { button(b, false); }, std::move(done)});
    };
    steps.push_back({"the decks are dealt", nullptr, [](rt::World& w) {
                         return DeckDrag(w, 0) && DeckDrag(w, 0)->Object()->ChildCount() > 0 && PiecesOnBoard(w) == 0;
                     }});
    steps.push_back({"a pad plugged in",
                     [&](rt::World&) {
                         padIndex = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                              SDL_CONTROLLER_BUTTON_MAX, 0);
                         pad = padIndex >= 0 ? SDL_JoystickOpen(padIndex) : nullptr;
                     },
                     [&](rt::World&) { return logged("Gamepad connected: "); }});
    press("right (shows the focus on the left deck)", SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
    press("right (lifts the piece over the board)", SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
          [](rt::World& w) { return KeyboardPlacement::Instance(w) && KeyboardPlacement::Instance(w)->Lifted() == 0; });
    press("down", SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    steps.push_back({"the cursor shown",
                     [&](rt::World& w) {
                         if (!pictures.empty()) w.Platform().CaptureScreenshot(pictures + "/pad-lifted.png");
                     },
                     nullptr});
    press("A (places it)", SDL_CONTROLLER_BUTTON_A, [&](rt::World& w) {
        placedFirst = PiecesOnBoard(w);
        return placedFirst > 0 && DeckDrag(w, 0)->Object()->ChildCount() == 0 && DeckDrag(w, 1)->IsActiveAndEnabled();
    });
    steps.push_back({"the focus on the middle deck", nullptr, [&](rt::World& w) {
                         rotationsBefore = DealManager::Instance(w) ? DealManager::Instance(w)->rotationLeft : -1;
                         return DeckDrag(w, 1)->Object()->ChildCount() > 0;
                     }});
    press("X (turns the middle deck's piece)", SDL_CONTROLLER_BUTTON_X,
          [](rt::World& w) { return DeckDrag(w, 1)->rotationState != RotationState::Default; });
    // To the bottom-right corner, clear of the first piece.
    for (int i = 0; i < 6; ++i) {
        press("right", SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
        press("down", SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    }
    press("A (places the turned piece)", SDL_CONTROLLER_BUTTON_A, [&](rt::World& w) {
        return PiecesOnBoard(w) > placedFirst && DealManager::Instance(w) &&
               DealManager::Instance(w)->rotationLeft == rotationsBefore - 1;
    });
    press("Start (opens the settings)", SDL_CONTROLLER_BUTTON_START,
          [](rt::World& w) { return w.FindByName("SettingsPanel") != nullptr; });
    steps.push_back({"the settings shown",
                     [&](rt::World& w) {
                         if (!pictures.empty()) w.Platform().CaptureScreenshot(pictures + "/pad-settings.png");
                     },
                     nullptr});
    press("B (closes them)", SDL_CONTROLLER_BUTTON_B,
          [](rt::World& w) { return w.FindByName("SettingsPanel") == nullptr; });
    steps.push_back({"the pad pulled out",
                     [&](rt::World&) {
                         SDL_JoystickClose(pad);
                         pad = nullptr;
                         SDL_JoystickDetachVirtual(padIndex);
                     },
                     [&](rt::World&) { return logged("Gamepad disconnected: "); }});

    size_t at = 0;
    bool acted = false;
    double since = 0;
    std::string failed;
    rt::sdl::SdlOptions sdl;
    sdl.windowWidth = 540;
    sdl.windowHeight = 960;
    sdl.windowSizeGiven = true;
    sdl.onStart = [](rt::World& w) {
        rt::GameObject* keyboard = w.CreateObject("KeyboardFocus");
        keyboard->MarkSurvive();
        keyboard->AddComponent<FocusNavigator>();
        CreateSettingsManagers(w);
        w.LoadScreenNow("Game");
    };
    sdl.onBack = [&world] { BackKeyButton::HandleBack(world); };
    sdl.onFrame = [&](rt::World& w) {
        w.RequestFrame();  // the play runs on the frame clock: keep it going
        if (at >= steps.size()) {
            w.RequestQuit();
            return;
        }
        Step& s = steps[at];
        if (!acted) {
            if (w.Time() < since + 0.25) return;  // a moment between steps, as a player's
            if (s.act) s.act(w);
            acted = true;
            since = w.Time();
            return;
        }
        if (!s.done || s.done(w)) {
            std::printf("pad: %s\n", s.what.c_str());
            ++at;
            acted = false;
            since = w.Time();
        } else if (w.Time() > since + 15) {
            failed = s.what;
            w.RequestQuit();
        }
    };
    const int code = rt::sdl::RunGame(world, sdl);
    data->Settle();
    if (code != 0) {
        std::fprintf(stderr, "pad: the game did not run (%d)\n", code);
        for (const std::string& l : log) std::fprintf(stderr, "  %s\n", l.c_str());
        return 1;
    }
    if (!failed.empty() || at < steps.size()) {
        std::fprintf(stderr, "pad: FAIL at \"%s\"\n", failed.empty() ? "the end" : failed.c_str());
        for (size_t i = log.size() > 30 ? log.size() - 30 : 0; i < log.size(); ++i)
            std::fprintf(stderr, "  %s\n", log[i].c_str());
        return 1;
    }
    std::printf("pad: PASS\n");
    return 0;
}
