#pragma once
// The record of moves beside a saved game, kept as a journal so a move costs a few bytes
// appended instead of the whole game rewritten: an opening with the game's facts, then one
// entry per save holding the moves made since the previous entry and the score and refills
// after them. A cut last entry (a stop half-way through an append) is left out on reading.
// The earlier layout, the whole replay rewritten at every save, is still read.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/replay/ReplayCodec.h"

namespace veltrane {

/// The most bytes a journal of kMaxReplayMoves moves takes (each move its own entry), with
/// room for the entries a few resumed sessions add.
inline constexpr size_t kMaxMovesJournalBytes = 64 + kMaxReplayMoves * 64;

struct MovesJournal {
    /// Where the game stood after an entry: the moves so far, the score and the refills dealt.
    struct Point {
        size_t moves = 0;
        int32_t score = 0;
        uint32_t fills = 0;
    };
    /// The game's facts and every move of every whole entry (finalScore: the last point's).
    Replay replay;
    std::vector<Point> points;

    /// A new journal: the opening of `facts` (its moves and score left out) and one entry.
    static std::string Opening(const Replay& facts, int32_t score, uint32_t fills);
    /// One entry to append: `moves`, made since the previous entry, and the game after them.
    static std::string Entry(const Replay& facts, std::span<const ReplayMove> moves, int32_t score, uint32_t fills);
    /// Reads either layout; nothing (with the reason in `why`) when it is neither or its
    /// opening is damaged.
    static std::optional<MovesJournal> Decode(std::string_view bytes, std::string& why);
};

}  // namespace veltrane
