#include "core/replay/ReplayRecorder.h"

#include <cmath>
#include <cstring>

#include "core/replay/MovesJournal.h"
#include "core/replay/ReplayCodec.h"
#include "core/replay/ReplayFiles.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"

namespace veltrane {
namespace {

constexpr std::string_view kProgressMagic = "VLTRPROG";
// What a rewarded video pays (the allowance's own rule, DealManager::kRotationsPerVideo).
constexpr int kRotationsPerVideo = 3;

}  // namespace

std::string ReplayRecorder::EncodeProgress(const Replay& r, uint32_t fills) {
    std::string out(kProgressMagic);
    // Lowest byte first, as DecodeProgress reads it: 258 refills become the bytes 2, 1, 0, 0.
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<char>((fills >> (8 * k)) & 0xFF));
    const std::vector<uint8_t> bytes = EncodeReplay(r);
    out.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return out;
}

void ReplayRecorder::Begin(Difficulty difficulty, uint64_t seed, std::optional<CalendarDay> daily, double now) {
    replay = Replay{};
    replay.difficulty = difficulty;
    replay.seed = seed;
    replay.daily = daily;
    recording = true;
    rewrite = true;
    lastMove = now;
    playMillis = 0;
}

void ReplayRecorder::Bind(std::string player, int64_t startedMs, int rotations) {
    if (!recording) return;
    replay.binding = ReplayBinding{std::move(player), startedMs, rotations, {}};
    lastRotations = rotations;
}

void ReplayRecorder::SetPlayer(const std::string& player) {
    if (replay.binding && replay.binding->player.empty()) replay.binding->player = player;
}

std::optional<DeckStream> ReplayRecorder::Resume(rt::DataFolder& data, const std::string& savedGameFile,
                                                 Difficulty difficulty, int32_t savedScore, double now) {
    recording = false;
    lastMove = now;
    const std::string side = SideFileName(savedGameFile);
    const auto read = data.ReadChecked(side, kMaxMovesJournalBytes);
    if (read.status == rt::safefile::ReadStatus::Missing) {
        rt::Log::Info("Replay: the game in progress has no record of its moves; no replay will be kept of it");
        return std::nullopt;
    }
    std::string why = read ? std::string() : read.error;
    std::optional<MovesJournal> journal = read ? MovesJournal::Decode(read.bytes, why) : std::nullopt;
    if (!journal) {
        data.SetAside(side, why);
        return std::nullopt;
    }
    // The record of moves is written just before the saved game, so a stop between the two
    // leaves it a move or a few ahead: the game resumes from its latest point with the saved score.
    const MovesJournal::Point* at = nullptr;
    for (const MovesJournal::Point& p : journal->points)
        if (p.score == savedScore) at = &p;
    if (journal->replay.difficulty != difficulty || !at) {
        rt::Log::Info("Replay: the record of moves belongs to another game; no replay will be kept of this one");
        return std::nullopt;
    }
    replay = std::move(journal->replay);
    replay.moves.resize(at->moves);
    replay.finalScore = 0;
    recording = true;
    rewrite = true;  // whatever followed that point goes
    if (replay.binding)
        std::erase_if(replay.binding->videos, [&](const ReplayVideo& v) { return v.beforeMove > replay.moves.size(); });
    playMillis = 0;
    for (const ReplayMove& m : replay.moves) playMillis += m.millis;
    return DeckStream(replay.seed, at->fills);
}

void ReplayRecorder::RecordDrop(int deck, int turns, XY first, double now, std::optional<int> rotationsNow) {
    if (!recording) return;
    if (replay.moves.size() >= kMaxReplayMoves) {
        rt::Log::Info("Replay: this game is longer than a replay holds; no replay will be kept of it");
        recording = false;
        return;
    }
    const double ms = std::max(0.0, std::round((now - lastMove) * 1000.0));
    lastMove = now;
    const auto millis = static_cast<uint32_t>(std::min<double>(ms, kMaxReplayMoveMillis));
    playMillis += millis;
    if (replay.binding && rotationsNow) {
        // Every video pays three; the drop itself has already paid for its turn.
        const int expected = lastRotations - (turns != 0 ? 1 : 0);
        for (int rise = *rotationsNow - expected; rise > 0 && replay.binding->videos.size() < kMaxReplayVideos;
             rise -= kRotationsPerVideo)
            replay.binding->videos.push_back(ReplayVideo{static_cast<uint32_t>(replay.moves.size()), playMillis});
        lastRotations = *rotationsNow;
    }
    replay.moves.push_back(ReplayMove{deck, turns, first.posx, first.posy, millis});
}

void ReplayRecorder::SaveProgress(rt::DataFolder& data, const std::string& savedGameFile, int32_t score,
                                  uint32_t fills) {
    if (!recording) return;
    const std::string side = SideFileName(savedGameFile);
    const std::string failure = "Replay: cannot write " + side + "; no replay may be kept of this game";
    if (rewrite || written > replay.moves.size()) {
        data.WriteSoon(side, MovesJournal::Opening(replay, score, fills), failure);
    } else {
        const std::span<const ReplayMove> since(replay.moves.data() + written, replay.moves.size() - written);
        data.AppendSoon(side, MovesJournal::Entry(replay, since, score, fills), failure);
    }
    rewrite = false;
    written = replay.moves.size();
}

std::string ReplayRecorder::Finish(rt::DataFolder& data, const std::string& savedGameFile, int32_t finalScore) {
    const std::string side = SideFileName(savedGameFile);
    // Removed even when nothing was recorded, so a finished game's moves are not left beside the
    // next saved game.
    if (data.Exists(side)) data.Remove(side);
    if (!recording) return {};
    recording = false;
    replay.finalScore = finalScore;
    const std::string name = StoreReplay(data, replay);
    if (!name.empty()) rt::Log::Info("Replay: kept as " + name.substr(1));
    return name;
}

}  // namespace veltrane
