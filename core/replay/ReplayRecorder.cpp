#include "core/replay/ReplayRecorder.h"

#include <cmath>
#include <cstring>

#include "core/replay/ReplayCodec.h"
#include "core/replay/ReplayFiles.h"
#include "runtime/DataFolder.h"
#include "runtime/Log.h"

namespace veltrane {
namespace {

constexpr std::string_view kProgressMagic = "VLTRPROG";
// What a rewarded video pays (the allowance's own rule, DealManager::kRotationsPerVideo).
constexpr int kRotationsPerVideo = 3;

struct Progress {
    Replay replay;
    uint32_t fills = 0;
};

std::optional<Progress> DecodeProgress(std::string_view bytes, std::string& why) {
    if (bytes.size() < kProgressMagic.size() + 4 || bytes.substr(0, kProgressMagic.size()) != kProgressMagic) {
        why = "not a record of moves";
        return std::nullopt;
    }
    const auto* b = reinterpret_cast<const uint8_t*>(bytes.data()) + kProgressMagic.size();
    const uint32_t fills = b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<uint32_t>(b[3]) << 24);
    ReplayDecodeResult decoded = DecodeReplay(bytes.substr(kProgressMagic.size() + 4));
    if (!decoded) {
        why = decoded.error;
        return std::nullopt;
    }
    // Every refill deals three pieces and each move takes one.
    if (fills > decoded.replay->moves.size() / 3 + 1) {
        why = "more refills than moves";
        return std::nullopt;
    }
    return Progress{std::move(*decoded.replay), fills};
}

}  // namespace

std::string ReplayRecorder::EncodeProgress(const Replay& r, uint32_t fills) {
    std::string out(kProgressMagic);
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
    const auto read = data.ReadChecked(side, kMaxReplayBytes + 64);
    if (read.status == rt::safefile::ReadStatus::Missing) {
        rt::Log::Info("Replay: the game in progress has no record of its moves; no replay will be kept of it");
        return std::nullopt;
    }
    std::string why = read ? std::string() : read.error;
    std::optional<Progress> progress = read ? DecodeProgress(read.bytes, why) : std::nullopt;
    if (!progress) {
        data.SetAside(side, why);
        return std::nullopt;
    }
    if (progress->replay.difficulty != difficulty || progress->replay.finalScore != savedScore) {
        rt::Log::Info("Replay: the record of moves belongs to another game; no replay will be kept of this one");
        return std::nullopt;
    }
    replay = std::move(progress->replay);
    replay.finalScore = 0;
    recording = true;
    playMillis = 0;
    for (const ReplayMove& m : replay.moves) playMillis += m.millis;
    return DeckStream(replay.seed, progress->fills);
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
    Replay sofar = replay;
    sofar.finalScore = score;
    data.Write(SideFileName(savedGameFile), EncodeProgress(sofar, fills));
}

std::string ReplayRecorder::Finish(rt::DataFolder& data, const std::string& savedGameFile, int32_t finalScore) {
    const std::string side = SideFileName(savedGameFile);
    if (data.Exists(side)) data.Remove(side);
    if (!recording) return {};
    recording = false;
    replay.finalScore = finalScore;
    const std::string name = StoreReplay(data, replay);
    if (!name.empty()) rt::Log::Info("Replay: kept as " + name.substr(1));
    return name;
}

}  // namespace veltrane
