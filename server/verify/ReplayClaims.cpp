#include "server/verify/ReplayClaims.h"

#include <algorithm>

#include "core/replay/ReplayCodec.h"
#include "formats/base64/Base64.h"
#include "server/accounts/Crypto.h"

namespace vs {
namespace {

// The allowance as the game keeps it: a video pays three and a turned drop costs one. A piece may
// be turned while any rotation is left and placed later, so a turned drop needs a rotation left
// at some moment since its piece was dealt: the decks are dealt three pieces at a time, one a
// move, so since the start of its deal. The count may so go down to -2, never further.
constexpr int kRotationsPerVideo = 3;
constexpr std::size_t kPiecesPerDeal = 3;
constexpr int kLowestAllowance = 1 - static_cast<int>(kPiecesPerDeal);
// Clocks of player and server differ; a minute either way is no claim.
constexpr std::int64_t kClockSlackMs = 60000;

}  // namespace

std::optional<std::string> CheckRotations(const veltrane::Replay& replay, const ClaimLimits& limits) {
    const veltrane::ReplayBinding& b = replay.binding.value();
    if (b.rotations > limits.maxStartRotations || b.rotations < kLowestAllowance)
        return "it claims " + std::to_string(b.rotations) + " rotations at its start (at most " +
               std::to_string(limits.maxStartRotations) + ")";
    std::int64_t allowance = b.rotations;
    std::uint64_t played = 0;  // ms of play before the move being looked at
    std::size_t video = 0;
    std::int64_t mostSinceDeal = allowance;  // the most rotations left since this deal began
    for (std::size_t i = 0; i <= replay.moves.size(); ++i) {
        if (i % kPiecesPerDeal == 0) mostSinceDeal = allowance;
        const std::uint64_t through = played + (i < replay.moves.size() ? replay.moves[i].millis : 0);
        for (; video < b.videos.size() && b.videos[video].beforeMove == i; ++video) {
            const std::uint64_t at = b.videos[video].atMillis;
            const bool last = i == replay.moves.size();
            if (at < played || (!last && at > through))
                return "video " + std::to_string(video + 1) + " lies outside the time of its moves";
            // The k-th video needs (k - 1) / rate minutes of play before it.
            if (static_cast<double>(video) > limits.maxVideosPerMinute * static_cast<double>(at) / 60000.0)
                return "it claims " + std::to_string(video + 1) + " videos in " + std::to_string(at / 1000) +
                       " s of play";
            allowance += kRotationsPerVideo;
            mostSinceDeal = std::max(mostSinceDeal, allowance);
        }
        if (i == replay.moves.size()) break;
        if (replay.moves[i].turns != 0) {
            if (mostSinceDeal <= 0) return "move " + std::to_string(i + 1) + " turns a piece with no rotation left";
            --allowance;
        }
        played = through;
    }
    return std::nullopt;
}

std::optional<std::string> CheckClaims(std::string_view base64Text, const std::string& uid, std::int64_t nowMs,
                                       const ClaimLimits& limits, ReplayClaims& out) {
    if (base64Text.size() > veltrane::base64::EncodedLength(limits.maxReplayBytes))
        return "its replay is larger than " + std::to_string(limits.maxReplayBytes) + " bytes";
    const std::optional<std::string> bytes = veltrane::base64::Decode(base64Text, limits.maxReplayBytes);
    if (!bytes) return "its replay is not base64";
    veltrane::ReplayDecodeResult decoded = veltrane::DecodeReplay(*bytes);
    if (!decoded) return "its replay cannot be read: " + decoded.error;
    veltrane::Replay& replay = *decoded.replay;
    out.bound = replay.binding.has_value();
    if (!replay.binding) {
        if (!limits.acceptUnbound) return "its replay does not say whose game it is (written by an older game)";
    } else {
        const veltrane::ReplayBinding& b = *replay.binding;
        if (b.player != uid) return "its replay is the game of another account";
        if (b.startedMs > nowMs + kClockSlackMs) return "its replay's game begins in the future";
        std::uint64_t played = 0;
        for (const auto& m : replay.moves) played += m.millis;
        if (static_cast<std::int64_t>(played) > nowMs - b.startedMs + kClockSlackMs)
            return "its replay claims " + std::to_string(played / 1000) + " s of play since a start " +
                   std::to_string((nowMs - b.startedMs) / 1000) + " s ago";
        if (auto why = CheckRotations(replay, limits)) return why;
    }
    // The same game claimed by another account (its moves copied, its binding rewritten) has the
    // same print.
    replay.binding.reset();
    replay.finalScore = 0;
    const std::vector<std::uint8_t> game = veltrane::EncodeReplay(replay);
    out.print = Sha256Hex(std::string(game.begin(), game.end()));
    return std::nullopt;
}

}  // namespace vs
