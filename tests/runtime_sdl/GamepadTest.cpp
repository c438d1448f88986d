// Gamepads through SDL's own virtual pad: what each button plays, held directions repeating,
// the stick's dead zone, pads coming and going, and the keys' road into the game.
#include <gtest/gtest.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "SdlTestEnv.h"
#include "runtime/Log.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/sdl/GamepadInput.h"
#include "runtime/sdl/InputDeviceWatch.h"
#include "runtime/sdl/SdlInput.h"
#include "runtime/ui/TextInput.h"

namespace {

using rt::Key;
using rt::KeyPress;
using rt::sdl::GamepadInput;
using rt::sdl::InputDeviceWatch;

std::string Name(const KeyPress& p) {
    static const char* names[] = {"Left", "Right", "Up",    "Down",  "Tab",   "Enter", "Space",
                                  "Esc",  "R",     "Deck1", "Deck2", "Deck3", "Menu"};
    return std::string(p.shift ? "Shift+" : "") + names[static_cast<int>(p.key)] + (p.repeat ? "*" : "");
}

struct GamepadTest : ::testing::Test {
    std::vector<std::string> played;
    GamepadInput pads{[this](const KeyPress& p) { played.push_back(Name(p)); }};
    SDL_Joystick* pad = nullptr;
    Uint32 now = 1000;

    static void SetUpTestSuite() { sdltest::UseDummyDrivers(); }
    void SetUp() override {
        GamepadInput::PrepareHints();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        ASSERT_TRUE(pads.Start());
    }
    void TearDown() override {
        if (pad) Detach();
    }
    void Attach() {
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pad = SDL_JoystickOpen(index);
        ASSERT_NE(pad, nullptr);
        Pump();
        ASSERT_EQ(pads.Connected(), 1);
    }
    void Detach() {
        const SDL_JoystickID id = SDL_JoystickInstanceID(pad);
        SDL_JoystickClose(pad);
        pad = nullptr;
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
        Pump();
    }
    void Pump() {
        pads.Update();
        SDL_Event e;
        while (SDL_PollEvent(&e)) pads.Handle(e, now);
    }
    void Button(SDL_GameControllerButton b, bool down) {
        SDL_JoystickSetVirtualButton(pad, b, down ? 1 : 0);
        Pump();
    }
    void Tap(SDL_GameControllerButton b) {
        Button(b, true);
        Button(b, false);
    }
    void Stick(int x, int y) {
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
        SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
        Pump();
    }
    void Wait(Uint32 ms) {
        for (Uint32 t = 0; t < ms; t += 10) {
            now += 10;
            pads.Tick(now);
        }
    }
};

TEST_F(GamepadTest, EveryButtonPlaysItsKeyAndTheRestPlayNothing) {
    Attach();
    const std::pair<SDL_GameControllerButton, const char*> table[] = {
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "Up"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "Down"},
        {SDL_CONTROLLER_BUTTON_A, "Enter"},
        {SDL_CONTROLLER_BUTTON_X, "R"},
        {SDL_CONTROLLER_BUTTON_Y, "R"},
        {SDL_CONTROLLER_BUTTON_B, "Esc"},
        {SDL_CONTROLLER_BUTTON_START, "Menu"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "Tab"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Shift+Tab"},
        {SDL_CONTROLLER_BUTTON_GUIDE, nullptr},
        {SDL_CONTROLLER_BUTTON_BACK, nullptr},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, nullptr},
    };
    for (const auto& [button, key] : table) {
        played.clear();
        Tap(button);
        if (key)
            EXPECT_EQ(played, std::vector<std::string>{key}) << button;
        else
            EXPECT_TRUE(played.empty()) << button;
    }
    // A trigger pulled, or the right stick pushed, plays nothing.
    played.clear();
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT, 32767);
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    Pump();
    EXPECT_TRUE(played.empty());
}

TEST_F(GamepadTest, AHeldDirectionRepeatsUntilLetGoAndOnlyDirectionsDo) {
    Attach();
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
    EXPECT_EQ(pads.NextRepeatIn(now), static_cast<int>(GamepadInput::kRepeatDelayMs));
    Wait(GamepadInput::kRepeatDelayMs - 10);
    EXPECT_EQ(played, std::vector<std::string>{"Right"});
    Wait(10 + 2 * GamepadInput::kRepeatEveryMs);
    EXPECT_EQ(played, (std::vector<std::string>{"Right", "Right*", "Right*", "Right*"}));
    // The latest direction pressed is the one held.
    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    Button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, false);
    Wait(GamepadInput::kRepeatDelayMs);
    EXPECT_EQ(played.back(), "Down*");
    Button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false);
    played.clear();
    EXPECT_EQ(pads.NextRepeatIn(now), -1);
    Wait(1000);
    EXPECT_TRUE(played.empty());

    Button(SDL_CONTROLLER_BUTTON_A, true);
    Wait(1000);
    EXPECT_EQ(played, std::vector<std::string>{"Enter"});
    Button(SDL_CONTROLLER_BUTTON_A, false);
}

TEST_F(GamepadTest, TheStickPointsPastItsDeadZoneAndDoesNotChatterAtItsEdge) {
    Attach();
    Stick(GamepadInput::kStickOn - 2000, 0);  // a resting stick's drift
    EXPECT_TRUE(played.empty());
    Stick(GamepadInput::kStickOn + 2000, 3000);
    EXPECT_EQ(played, std::vector<std::string>{"Right"});
    Stick((GamepadInput::kStickOn + GamepadInput::kStickOff) / 2, 0);  // still pointing
    Wait(GamepadInput::kRepeatDelayMs);
    EXPECT_EQ(played, (std::vector<std::string>{"Right", "Right*"}));
    Stick(GamepadInput::kStickOff - 1000, 0);  // let go
    Wait(1000);
    EXPECT_EQ(played.size(), 2u);
    Stick(-3000, -30000);
    Stick(0, 0);
    Stick(0, 30000);
    EXPECT_EQ(played, (std::vector<std::string>{"Right", "Right*", "Up", "Down"}));
}

TEST_F(GamepadTest, PadsComeAndGoWhileTheGameRuns) {
    // With no pad the game sleeps until an event: a device appearing wakes it. Only where
    // devices cannot be watched are the pads read every second.
    EXPECT_EQ(pads.PollInterval(), std::filesystem::is_directory("/dev") ? -1 : GamepadInput::kHotPlugPollMs);
    Attach();
    EXPECT_EQ(pads.PollInterval(), GamepadInput::kPadPollMs);
    Button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    Detach();  // pulled out with the direction held
    EXPECT_EQ(pads.Connected(), 0);
    played.clear();
    Wait(1000);
    EXPECT_TRUE(played.empty()) << "a pad that went keeps repeating";
    Attach();
    Tap(SDL_CONTROLLER_BUTTON_A);
    EXPECT_EQ(played, std::vector<std::string>{"Enter"});
}

TEST(InputDeviceWatchTest, ADeviceAppearingPostsOneEventAndNothingElseDoes) {
    sdltest::UseDummyDrivers();
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    char folder[] = "/tmp/veltrane-devices-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    {
        InputDeviceWatch watch;
        ASSERT_TRUE(watch.Start(folder));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        SDL_Event e;
        EXPECT_FALSE(SDL_WaitEventTimeout(&e, 200)) << "nothing comes while no device does";
        std::ofstream(std::string(folder) + "/event7") << "";
        bool seen = false;
        for (int i = 0; i < 20 && !seen; ++i)
            if (SDL_WaitEventTimeout(&e, 100)) seen = e.type == watch.EventType();
        EXPECT_TRUE(seen);
    }  // and it stops with its owner
    std::filesystem::remove_all(folder);
    SDL_Quit();
}

TEST(GamepadKeysTest, PadKeysTakeTheKeyboardsRoad) {
    rt::TestWorld tw;
    rt::sdl::SdlInput input(tw.world());
    int backs = 0;
    input.onBack = [&] { ++backs; };
    std::vector<Key> taken;
    bool take = false;
    rt::Subscription listening = rt::KeyInput::Of(tw.world()).Listen([&](const KeyPress& p) {
        taken.push_back(p.key);
        return take;
    });

    input.PadPress({Key::Escape});  // nobody takes it: back
    EXPECT_EQ(backs, 1);
    input.PadPress({Key::Escape, false, true});  // a repeat never goes back
    take = true;
    input.PadPress({Key::Escape});  // taken (a lifted piece goes home): not back
    EXPECT_EQ(backs, 1);

    // In a text field: A sends it, B leaves it, the d-pad leaves it and moves on.
    rt::GameObject* o = tw->CreateObject("field");
    auto* field = o->AddComponent<rt::TextInput>();
    int sent = 0;
    field->onSubmit.AddListener([&](const std::string&) { ++sent; });
    taken.clear();
    field->Focus();
    input.PadPress({Key::Enter});
    EXPECT_EQ(sent, 1);
    field->Focus();
    input.PadPress({Key::Escape});
    EXPECT_EQ(rt::TextInput::FocusedInput(), nullptr);
    field->Focus();
    input.PadPress({Key::Down});
    EXPECT_EQ(rt::TextInput::FocusedInput(), nullptr);
    EXPECT_EQ(taken, std::vector<Key>{Key::Down});
    EXPECT_EQ(backs, 1);
}

}  // namespace
