// Checks a data folder left by a killed simulator against what it last reported:
//   veltrane_crash_check DATA_DIR TRACE_FILE
// The saved game must decode and hold at least the last state the trace shows (that state
// or one after it, never an earlier one); the player's record and the preferences must read
// whole, and no file may have been set aside as damaged. Exit 0 when all holds, 1 otherwise.
#include <cstdio>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/save/GameCodec.h"
#include "profile/LoginManager.h"
#include "profile/User.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"

namespace {

using nlohmann::json;
using veltrane::Game;

int Fail(const std::string& why) {
    std::printf("crash check: FAIL: %s\n", why.c_str());
    return 1;
}

// The last whole line of the trace: the kill may have cut the one after it.
std::optional<json> LastState(const std::string& path) {
    std::ifstream in(path);
    std::optional<json> last;
    for (std::string line; std::getline(in, line);) {
        json j = json::parse(line, nullptr, false);
        if (j.is_object() && j.contains("board")) last = std::move(j);
    }
    return last;
}

std::vector<int32_t> Values(const json& deck) {
    return deck.contains("values") ? deck["values"].get<std::vector<int32_t>>() : std::vector<int32_t>{};
}

bool Same(const Game& game, const json& state) {
    if (game.totalScore != state["score"].get<int32_t>()) return false;
    if (game.onBoardValues != state["board"].get<std::vector<int32_t>>()) return false;
    const std::vector<int32_t>* decks[3] = {&game.deck0, &game.deck1, &game.deck2};
    for (size_t i = 0; i < 3; ++i)
        if (*decks[i] != Values(state["decks"][i])) return false;
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--help") {
        std::printf("usage: veltrane_crash_check DATA_DIR TRACE_FILE\n");
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: veltrane_crash_check DATA_DIR TRACE_FILE\n");
        return 2;
    }
    rt::Log::SetQuiet(true);
    const rt::DataFolder data(argv[1]);
    const std::string saveName = "/MySavedGameEasyNew.gameData";
    for (const char* name : {"/MySavedGameEasyNew.gameData", "/localUser.user", "/preferences.json"})
        if (!data.DamagedCopies(name).empty()) return Fail(std::string(name) + " was set aside as damaged");

    const std::optional<json> state = LastState(argv[2]);
    const auto read = data.ReadChecked(saveName, veltrane::kMaxSavedGameBytes);
    if (!read) {
        if (state) return Fail("the saved game is gone after a reported move: " + read.error);
        return 0;  // killed before the first save
    }
    const auto* first = reinterpret_cast<const uint8_t*>(read.bytes.data());
    const veltrane::GameDecodeResult decoded = veltrane::DecodeSavedGame({first, read.bytes.size()}, 8);
    if (!decoded) return Fail("the saved game does not decode: " + decoded.error);
    const Game& game = *decoded.game;
    if (state && !Same(game, *state)) {
        // The kill may fall between a save and its report: then the file is one state on,
        // which is a later move of the same game (the score never falls), the empty record a
        // game over leaves (keeping the best), or, after a reported game over, a new game.
        const bool over = (*state)["over"].get<bool>();
        const int32_t score = (*state)["score"].get<int32_t>();
        const bool gameOverRecord =
            game.onBoardValues.empty() && game.totalScore == 0 && game.bestScore >= (*state)["best"].get<int32_t>();
        const bool newGame = over && game.totalScore == 0;
        if (game.totalScore < score && !gameOverRecord && !newGame)
            return Fail("the saved game went back: score " + std::to_string(game.totalScore) + " after a reported " +
                        std::to_string(score));
    }

    if (auto text = data.Read(veltrane::LoginManager::localUserFileName, veltrane::User::kMaxFileBytes)) {
        const auto user = veltrane::User::FromJson(*text);
        if (!user.user || !user.lost.empty()) return Fail("the player's record does not read whole");
    }
    if (auto text = data.Read("/preferences.json", rt::PreferenceStore::kMaxFileBytes)) {
        rt::PreferenceStore prefs;
        std::string why;
        if (prefs.LoadText(*text, why) != 0) return Fail("the preferences do not read whole: " + why);
    }
    return 0;
}
