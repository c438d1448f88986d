#include "core/flow/SavedGameStore.h"

#include <filesystem>
#include <span>

#include "core/flow/Parameters.h"
#include "core/save/GameCodec.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"

namespace veltrane {

SavedGameStore::SavedGameStore(rt::DataFolder& folder, Difficulty difficulty)
    : data(folder), fileName(Parameters::SavedGameFileName(difficulty)) {}

std::optional<Game> SavedGameStore::Load(int boardSize) {
    const std::string& name = fileName;
    if (!data.Exists(name)) return std::nullopt;
    std::error_code sizeError;
    const auto fileSize = std::filesystem::file_size(data.FullPath(name), sizeError);
    if (!sizeError && fileSize > kMaxSavedGameBytes) {
        KeepDamagedSave("the file is far too large to be a saved game");
        return std::nullopt;
    }
    auto bytes = data.Read(name);
    if (!bytes) {
        KeepDamagedSave("the file cannot be read");
        return std::nullopt;
    }
    const auto* first = reinterpret_cast<const uint8_t*>(bytes->data());
    GameDecodeResult decoded = DecodeSavedGame(std::span<const uint8_t>(first, bytes->size()), boardSize);
    if (!decoded) {
        KeepDamagedSave(decoded.error);
        return std::nullopt;
    }
    return std::move(*decoded.game);
}

bool SavedGameStore::Save(const Game& game) {
    const std::vector<uint8_t> bytes = EncodeGame(game);
    // The write is atomic: if it fails or stops half-way, the previous saved game stays whole.
    if (data.Write(fileName, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()))) return true;
    rt::Log::Error("SaveGame: cannot write " + fileName + "; the previous saved game is kept");
    return false;
}

void SavedGameStore::KeepDamagedSave(const std::string& why) {
    const std::string damaged = fileName + ".damaged";
    if (data.Exists(damaged)) data.Remove(damaged);
    const bool kept = data.Rename(fileName, damaged);
    rt::Log::Error("LoadGameFromFile: " + fileName + " cannot be restored (" + why + ")" +
                   (kept ? "; kept as " + damaged : "") + "; starting a new game");
}

}  // namespace veltrane
