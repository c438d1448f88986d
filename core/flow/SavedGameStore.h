#pragma once
// The saved game of one difficulty (or of one day's daily deal) in the data folder: read with a size cap, decoded and
// checked against the board, set aside when it cannot be restored, written atomically (off the main
// thread where the folder writes behind).
#include <optional>
#include <string>

#include "core/save/Game.h"
#include "core/types/GameMode.h"

namespace rt {
class DataFolder;
}

namespace veltrane {

class SavedGameStore {
public:
    SavedGameStore(rt::DataFolder& data, Difficulty difficulty);
    /// The saved game of a mode: a difficulty's, or the daily deal's of its day.
    SavedGameStore(rt::DataFolder& data, const GameMode& mode);

    /// The saved game, or none when there is none or it cannot be restored on a board of
    /// boardSize cells a side (then it is kept aside under another name, with a log line).
    std::optional<Game> Load(int boardSize);
    /// The best score the saved game holds, or none; reads only (a damaged file stays where it is).
    std::optional<int32_t> PeekBest() const;
    /// Writes the record, or queues it when the folder writes behind; on failure the previous saved game stays
    /// whole (and a log line says so).
    bool Save(const Game& game);

    const std::string& FileName() const { return fileName; }

private:
    void KeepDamagedSave(const std::string& why);
    rt::DataFolder& data;
    std::string fileName;
};

}  // namespace veltrane
