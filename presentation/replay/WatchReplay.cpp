#include "presentation/replay/WatchReplay.h"

#include <optional>

#include "core/flow/GameHolder.h"
#include "core/replay/ReplayFiles.h"
#include "core/screen/GameScreen.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {
namespace {

/// What the watching set aside, to give back when it ends.
struct WatchState {
    std::string returnScreen;
    Difficulty difficulty = Difficulty::Easy;
    std::optional<CalendarDay> daily;
    ReopenPanel reopen;
    std::string caption;
    /// Waits for the return screen to be built, to reopen the panel on it.
    rt::Subscription returned;
};

}  // namespace

bool WatchReplay(rt::World& world, std::shared_ptr<const Replay> replay, const std::string& returnScreen,
                 ReopenPanel reopen, std::string caption) {
    GameHolder* holder = GameHolder::Instance(world).Get();
    if (!holder || !replay) {
        rt::Log::Error("WatchReplay: no game holder or no replay; nothing to watch");
        return false;
    }
    WatchState& state = world.Local<WatchState>();
    if (!holder->playback) {
        state.returnScreen = returnScreen;
        state.difficulty = holder->difficulty;
        state.daily = holder->daily;
        state.reopen = std::move(reopen);
        state.returned.Reset();
    }
    state.caption = std::move(caption);
    holder->difficulty = replay->difficulty;
    holder->daily = replay->daily;
    holder->playback = std::move(replay);
    world.SetTimeScale(1);
    world.LoadScreen(kGameScreenName);
    return true;
}

bool WatchReplayFile(rt::World& world, const std::string& name, const std::string& returnScreen, ReopenPanel reopen) {
    ReplayDecodeResult read = ReadReplay(world.Data(), name);
    if (!read) {
        rt::Log::Error("WatchReplay: " + name + " cannot be watched: " + read.error);
        return false;
    }
    return WatchReplay(world, std::make_shared<const Replay>(std::move(*read.replay)), returnScreen, std::move(reopen));
}

void StopWatchingReplay(rt::World& world) {
    world.SetTimeScale(1);
    GameHolder* holder = GameHolder::Instance(world).Get();
    if (!holder || !holder->playback) return;
    WatchState& state = world.Local<WatchState>();
    holder->playback.reset();
    holder->difficulty = state.difficulty;
    holder->daily = state.daily;
    const std::string back = state.returnScreen.empty() ? std::string(kGameScreenName) : state.returnScreen;
    if (ReopenPanel reopen = std::move(state.reopen)) {
        state.reopen = nullptr;
        state.returned =
            world.activeScreenChanged.Subscribe([&world, back, reopen](const std::string&, const std::string& now) {
                WatchState& s = world.Local<WatchState>();
                s.returned.Reset();
                if (now == back) reopen(world);
            });
    }
    world.LoadScreen(back);
}

std::string WatchCaption(rt::World& world) { return WatchingReplay(world) ? world.Local<WatchState>().caption : ""; }

bool WatchingReplay(rt::World& world) {
    const GameHolder* holder = GameHolder::Instance(world).Get();
    return holder && holder->playback;
}

}  // namespace veltrane
