/*
 * Starts and ends playback by putting the replay's difficulty and day into the GameHolder and
 * loading the game screen. What the holder had before is kept in a WatchState local to the world.
 * A set holder->playback is the mark that watching is under way, and the restore relies on it.
 */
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
};

}  // namespace

bool WatchReplay(rt::World& world, std::shared_ptr<const Replay> replay, const std::string& returnScreen) {
    GameHolder* holder = GameHolder::instance.Get();
    if (!holder || !replay) {
        rt::Log::Error("WatchReplay: no game holder or no replay; nothing to watch");
        return false;
    }
    WatchState& state = world.Local<WatchState>();
    // Saved only when no replay is playing. Starting a second replay from within the first would
    // otherwise store the first one's difficulty and day as the player's own.
    if (!holder->playback) state = WatchState{returnScreen, holder->difficulty, holder->daily};
    holder->difficulty = replay->difficulty;
    holder->daily = replay->daily;
    // Moved last, because the two lines above still read from replay.
    holder->playback = std::move(replay);
    world.SetTimeScale(1);
    world.LoadScreen(kGameScreenName);
    return true;
}

bool WatchReplayFile(rt::World& world, const std::string& name, const std::string& returnScreen) {
    ReplayDecodeResult read = ReadReplay(world.Data(), name);
    if (!read) {
        rt::Log::Error("WatchReplay: " + name + " cannot be watched: " + read.error);
        return false;
    }
    return WatchReplay(world, std::make_shared<const Replay>(std::move(*read.replay)), returnScreen);
}

void StopWatchingReplay(rt::World& world) {
    // Comes before the early return, so the clock is reset even when nothing is being watched.
    world.SetTimeScale(1);
    GameHolder* holder = GameHolder::instance.Get();
    if (!holder || !holder->playback) return;
    const WatchState& state = world.Local<WatchState>();
    // Cleared before the screen loads, so the next game is not taken for a playback.
    holder->playback.reset();
    holder->difficulty = state.difficulty;
    holder->daily = state.daily;
    // An empty return screen leads to the game screen, now with the player's own settings.
    world.LoadScreen(state.returnScreen.empty() ? std::string(kGameScreenName) : state.returnScreen);
}

bool WatchingReplay() {
    const GameHolder* holder = GameHolder::instance.Get();
    return holder && holder->playback;
}

}  // namespace veltrane
