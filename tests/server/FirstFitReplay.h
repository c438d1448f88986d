#pragma once
// A genuine replay for the server's tests: a game dealt from `seed` and played by the rules
// model for `count` moves, each the first free place of the first deck that fits.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/replay/ReplayCodec.h"
#include "core/rules/GameState.h"
#include "formats/base64/Base64.h"

namespace vstest {

struct FirstFitReplay {
    veltrane::Replay replay;
    std::vector<uint8_t> bytes;

    int32_t Score() const { return replay.finalScore; }
    /// The file as an upload carries it.
    std::string Text() const {
        return veltrane::base64::Encode(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }
};

inline FirstFitReplay PlayFirstFit(veltrane::Difficulty difficulty, uint64_t seed,
                                   std::optional<veltrane::CalendarDay> daily, int count) {
    FirstFitReplay out;
    veltrane::Replay& replay = out.replay;
    replay.seed = seed;
    replay.difficulty = difficulty;
    replay.daily = daily;
    veltrane::rules::GameState game = veltrane::rules::GameState::NewGame(difficulty, seed);
    for (int played = 0; played < count && !game.over; ++played) {
        bool moved = false;
        for (int slot = 0; slot < 3 && !moved; ++slot)
            for (int y = 0; y < game.board.side && !moved; ++y)
                for (int x = 0; x < game.board.side && !moved; ++x)
                    if (game.Apply({slot, {x, y}, 0}).Played()) {
                        replay.moves.push_back({slot, 0, x, y, 500});
                        moved = true;
                    }
    }
    replay.finalScore = game.score;
    out.bytes = veltrane::EncodeReplay(replay);
    return out;
}

}  // namespace vstest
