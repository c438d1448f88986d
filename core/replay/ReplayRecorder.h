#pragma once
// Records the game being played as a replay: the deck seed, then every drop. The moves so far
// live in a side file beside the saved game ("<saved game>.moves", a MovesJournal each save
// appends to), written just before it, so a game
// quit and resumed still ends with a whole replay; at game over the replay becomes a file of
// its own in the data folder.
#include <cstdint>
#include <optional>
#include <string>

#include "core/deck/DeckStream.h"
#include "core/grid/XY.h"
#include "core/replay/Replay.h"

namespace rt {
class DataFolder;
}

namespace veltrane {

class ReplayRecorder {
public:
    /// The side file of a saved game.
    static std::string SideFileName(const std::string& savedGameFile) { return savedGameFile + ".moves"; }
    /// The side file's bytes in the layout before the journal (still read): the moves so far as
    /// a replay (its score the score so far) and the refills dealt.
    static std::string EncodeProgress(const Replay& replay, uint32_t fills);

    /// A new game dealt from `seed` (a daily deal carries its day), starting at world time `now`.
    void Begin(Difficulty difficulty, uint64_t seed, std::optional<CalendarDay> daily, double now);
    /// A saved game resumed at `now`: the deal to continue with, read from the side file, when
    /// it belongs to that game (same difficulty, same score). Otherwise nothing, with a log line:
    /// the game goes on, but no replay is kept of it (a damaged side file is set aside).
    std::optional<DeckStream> Resume(rt::DataFolder& data, const std::string& savedGameFile, Difficulty difficulty,
                                     int32_t savedScore, double now);
    /// Nothing is recorded (a replay being watched, a game whose beginning is unknown).
    void Stop() { recording = false; }
    /// Binds the game just begun to `player` (empty: nobody signed in yet), its start (Unix
    /// time, ms) and the rotations left at that moment.
    void Bind(std::string player, int64_t startedMs, int rotations);
    /// The rotations left now, without a video (a game resumed): later rises are videos.
    void SeeRotations(int rotations) { lastRotations = rotations; }
    /// The player of a game that began before the sign-in, once known.
    void SetPlayer(const std::string& player);

    /// A drop of deck slot `deck`, turned `turns` quarter turns, its first cell on `first`;
    /// `rotationsNow` the rotations left after it paid for its turn, when known: a rise since
    /// the last look is the videos watched before this drop.
    void RecordDrop(int deck, int turns, XY first, double now, std::optional<int> rotationsNow = std::nullopt);
    /// Adds the moves since the last call to the side file (after every move, just before the
    /// saved game); the first call of a game or of a resumed one writes the file anew.
    void SaveProgress(rt::DataFolder& data, const std::string& savedGameFile, int32_t score, uint32_t fills);
    /// Game over: the replay is stored as its own file and the side file goes. The file's
    /// name, or empty when nothing was recorded or written.
    std::string Finish(rt::DataFolder& data, const std::string& savedGameFile, int32_t finalScore);

    const Replay& Current() const { return replay; }

private:
    Replay replay;
    bool recording = false;
    double lastMove = 0;
    int lastRotations = 0;
    uint32_t playMillis = 0;  ///< the recorded drops' times added up
    /// Moves already in the side file, and whether it is to be written anew.
    size_t written = 0;
    bool rewrite = true;
};

}  // namespace veltrane
