#include "core/flow/SavedGameStore.h"

#include <span>

#include "core/flow/Parameters.h"
#include "core/save/GameCodec.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"

namespace veltrane {

// The folder is held by reference, so it must outlive the store.
SavedGameStore::SavedGameStore(rt::DataFolder& folder, Difficulty difficulty)
    : data(folder), fileName(Parameters::SavedGameFileName(difficulty)) {}

SavedGameStore::SavedGameStore(rt::DataFolder& folder, const GameMode& mode)
    : data(folder), fileName(SavedGameFileOf(mode)) {}

std::optional<Game> SavedGameStore::Load(int boardSize) {
    // A regular file within the cap only: a link, pipe, device or huge file is set aside unread.
    const auto read = data.ReadChecked(fileName, kMaxSavedGameBytes);
    // A missing file just means no game was saved: nothing to set aside and nothing to log.
    if (read.status == rt::safefile::ReadStatus::Missing) return std::nullopt;
    if (!read) {
        KeepDamagedSave("the file cannot be read: " + read.error);
        return std::nullopt;
    }
    const auto* first = reinterpret_cast<const uint8_t*>(read.bytes.data());
    GameDecodeResult decoded = DecodeSavedGame(std::span<const uint8_t>(first, read.bytes.size()), boardSize);
    if (!decoded) {
        KeepDamagedSave(decoded.error);
        return std::nullopt;
    }
    return std::move(*decoded.game);
}

// Passes no board size to the decoder, so unlike Load it does not ask whether the game fits a
// given board.
std::optional<int32_t> SavedGameStore::PeekBest() const {
    if (!data.Exists(fileName)) return std::nullopt;
    auto bytes = data.Read(fileName);
    if (!bytes || bytes->size() > kMaxSavedGameBytes) return std::nullopt;
    GameDecodeResult decoded =
        DecodeGame(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
    if (!decoded) return std::nullopt;
    return decoded.game->bestScore;
}

bool SavedGameStore::Save(const Game& game) {
    const std::vector<uint8_t> bytes = EncodeGame(game);
    // The write is atomic: if it fails or stops half-way, the previous saved game stays whole. It may land a
    // moment later (see DataFolder::WriteSoon): the frame never waits on the disk.
    return data.WriteSoon(fileName, std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                          "SaveGame: cannot write " + fileName + "; the previous saved game is kept");
}

// The damaged file has to leave its name, because the next Save writes to that same name and would
// replace it.
void SavedGameStore::KeepDamagedSave(const std::string& why) {
    data.SetAside(fileName, why);
    rt::Log::Error("LoadGameFromFile: " + fileName + " cannot be restored (" + why + "); starting a new game");
}

}  // namespace veltrane
