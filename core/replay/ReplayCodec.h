#pragma once
// Bytes of a replay file: a magic header, a version, the game's facts and the moves, a few
// bytes each. Outside input like every stored file: DecodeReplay checks everything it can
// without the rules (whether the moves are legal is for the replay checker to find out).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/replay/Replay.h"

namespace veltrane {

inline constexpr std::string_view kReplayMagic = "VLTRPLAY";
/// Version 2 adds whose game it is and its rotations (ReplayBinding) after the moves; a replay
/// without them is still written, and read, as version 1.
inline constexpr uint16_t kReplayVersion = 2;
inline constexpr uint16_t kUnboundReplayVersion = 1;
/// Far beyond any game played by hand; the cap keeps a hostile file from costing anything.
inline constexpr size_t kMaxReplayMoves = 100000;
/// An account id is far shorter; more videos than this would be hours of them.
inline constexpr size_t kMaxReplayPlayerBytes = 128;
inline constexpr size_t kMaxReplayVideos = 1024;
/// The largest binding: the player, the start, the rotations, the count and every video.
inline constexpr size_t kMaxReplayBindingBytes = 1 + kMaxReplayPlayerBytes + 8 + 4 + 4 + kMaxReplayVideos * 8;
/// The header plus the largest move a file can hold, for every allowed move, and the binding.
inline constexpr size_t kMaxReplayBytes = 32 + kMaxReplayMoves * 6 + kMaxReplayBindingBytes;
/// Longer pauses are kept as this; the time between moves is only for watching.
inline constexpr uint32_t kMaxReplayMoveMillis = 24u * 3600u * 1000u;

struct ReplayDecodeResult {
    std::optional<Replay> replay;
    std::string error;  // empty on success

    explicit operator bool() const { return replay.has_value(); }
};

/// The file's bytes. Values outside what a file may hold (a move's time beyond the cap) are
/// clamped; the encoding of every replay the game records decodes to the same replay.
std::vector<uint8_t> EncodeReplay(const Replay& replay);

/// Reads one replay, refusing (with the reason) a wrong magic, an unknown version or
/// difficulty, a daily whose seed is not its day's, a move off the board or out of range, a
/// binding out of order or range, a truncated or over-long file. Never throws.
ReplayDecodeResult DecodeReplay(std::span<const uint8_t> bytes);
ReplayDecodeResult DecodeReplay(std::string_view bytes);

}  // namespace veltrane
