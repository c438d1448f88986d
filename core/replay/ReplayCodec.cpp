#include "core/replay/ReplayCodec.h"

#include <algorithm>
#include <cstring>

namespace veltrane {
namespace {

// DecodeReplay tests the length against this once, before the header fields are read without
// further checks. The fields after the magic take 24 bytes.
constexpr size_t kHeaderBytes = 32;
constexpr uint8_t kDailyFlag = 1;

// Builds the wider fields from single bytes, low byte first, so the file does not depend on the
// machine's byte order.
class Writer {
public:
    void Bytes(std::string_view s) { out.insert(out.end(), s.begin(), s.end()); }
    void U8(uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
    void U16(uint32_t v) {
        U8(v & 0xFF);
        U8((v >> 8) & 0xFF);
    }
    void U32(uint32_t v) {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void U64(uint64_t v) {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    /// Seven bits a byte, low first, the high bit saying another byte follows.
    void Varint(uint32_t v) {
        // 300 goes out as 0xAC, 0x02: its low seven bits with the high bit set, then the remaining
        // 2.
        while (v >= 0x80) {
            U8((v & 0x7F) | 0x80);
            v >>= 7;
        }
        U8(v);
    }
    std::vector<uint8_t> out;
};

// Reads back what Writer wrote. The fixed-width reads rely on the caller having made sure that
// enough bytes are left; Varint asks for itself.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : bytes(b) {}
    bool Has(size_t n) const { return bytes.size() - at >= n; }
    size_t Left() const { return bytes.size() - at; }
    uint32_t U8() { return bytes[at++]; }
    uint32_t U16() {
        // A statement of its own, because C++ does not fix which of two U8 calls in one expression
        // runs first.
        const uint32_t lo = U8();
        return lo | (U8() << 8);
    }
    uint32_t U32() {
        const uint32_t lo = U16();
        return lo | (U16() << 16);
    }
    uint64_t U64() {
        const uint64_t lo = U32();
        return lo | (static_cast<uint64_t>(U32()) << 32);
    }
    /// At most four bytes (28 bits); nothing on a truncated or longer one.
    std::optional<uint32_t> Varint() {
        uint32_t v = 0;
        for (int shift = 0; shift < 28; shift += 7) {
            if (!Has(1)) return std::nullopt;
            const uint32_t b = U8();
            v |= (b & 0x7F) << shift;
            if (!(b & 0x80)) {
                // 0x85, 0x00 would be a second spelling of 5; a lone 0 byte is the value 0 and
                // passes.
                if (b == 0 && shift > 0) return std::nullopt;  // one value, one spelling
                return v;
            }
        }
        return std::nullopt;
    }

private:
    std::span<const uint8_t> bytes;
    size_t at = 0;
};

ReplayDecodeResult Refuse(std::string why) { return {std::nullopt, std::move(why)}; }

std::optional<ReplayBinding> ReadBinding(Reader& in, size_t moves, std::string& why) {
    auto fail = [&why](std::string reason) {
        why = std::move(reason);
        return std::optional<ReplayBinding>();
    };
    ReplayBinding b;
    if (!in.Has(1)) return fail("truncated");
    const uint32_t length = in.U8();
    if (length > kMaxReplayPlayerBytes) return fail("a player id too long");
    if (!in.Has(length + 8 + 4)) return fail("truncated");
    for (uint32_t i = 0; i < length; ++i) {
        const auto c = static_cast<char>(in.U8());
        if (c <= ' ' || c > '~') return fail("a player id with a character no id has");
        b.player.push_back(c);
    }
    const uint64_t started = in.U64();
    if (started > static_cast<uint64_t>(INT64_MAX)) return fail("a start out of range");
    b.startedMs = static_cast<int64_t>(started);
    b.rotations = static_cast<int32_t>(in.U32());
    const std::optional<uint32_t> count = in.Varint();
    if (!count || *count > kMaxReplayVideos) return fail("no count of videos, or too many");
    if (in.Left() / 5 < *count) return fail("truncated: " + std::to_string(*count) + " videos announced");
    for (uint32_t i = 0; i < *count; ++i) {
        const std::optional<uint32_t> before = in.Varint();
        if (!before || !in.Has(4)) return fail("video " + std::to_string(i + 1) + " truncated");
        const ReplayVideo v{*before, in.U32()};
        if (v.beforeMove > moves) return fail("video " + std::to_string(i + 1) + " after the last move");
        if (!b.videos.empty() && (v.beforeMove < b.videos.back().beforeMove || v.atMillis < b.videos.back().atMillis))
            return fail("video " + std::to_string(i + 1) + " out of order");
        b.videos.push_back(v);
    }
    return b;
}

}  // namespace

std::vector<uint8_t> EncodeReplay(const Replay& r) {
    Writer w;
    w.Bytes(kReplayMagic);
    w.U16(r.binding ? kReplayVersion : kUnboundReplayVersion);
    w.U8(static_cast<uint32_t>(r.difficulty));
    w.U8(r.daily ? kDailyFlag : 0);
    w.U64(r.seed);
    w.U16(r.daily ? static_cast<uint32_t>(r.daily->year) : 0);
    w.U8(r.daily ? static_cast<uint32_t>(r.daily->month) : 0);
    w.U8(r.daily ? static_cast<uint32_t>(r.daily->day) : 0);
    w.U32(static_cast<uint32_t>(r.finalScore));
    w.U32(static_cast<uint32_t>(r.moves.size()));
    for (const ReplayMove& m : r.moves) {
        w.U8((static_cast<uint32_t>(m.deck) & 3) | ((static_cast<uint32_t>(m.turns) & 3) << 2));
        w.U8((static_cast<uint32_t>(m.x) & 0xF) | ((static_cast<uint32_t>(m.y) & 0xF) << 4));
        w.Varint(std::min(m.millis, kMaxReplayMoveMillis));
    }
    if (r.binding) {
        const ReplayBinding& b = *r.binding;
        const std::string_view player = std::string_view(b.player).substr(0, kMaxReplayPlayerBytes);
        w.U8(static_cast<uint32_t>(player.size()));
        w.Bytes(player);
        w.U64(static_cast<uint64_t>(std::max<int64_t>(b.startedMs, 0)));
        w.U32(static_cast<uint32_t>(b.rotations));
        const size_t videos = std::min(b.videos.size(), kMaxReplayVideos);
        w.Varint(static_cast<uint32_t>(videos));
        for (size_t i = 0; i < videos; ++i) {
            w.Varint(std::min<uint32_t>(b.videos[i].beforeMove, kMaxReplayMoves));
            w.U32(b.videos[i].atMillis);
        }
    }
    return std::move(w.out);
}

ReplayDecodeResult DecodeReplay(std::string_view bytes) {
    return DecodeReplay(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
}

ReplayDecodeResult DecodeReplay(std::span<const uint8_t> bytes) {
    if (bytes.size() > kMaxReplayBytes)
        return Refuse("larger than any replay (" + std::to_string(bytes.size()) + " bytes)");
    if (bytes.size() < kHeaderBytes)
        return Refuse("too short for a replay (" + std::to_string(bytes.size()) + " bytes)");
    if (std::memcmp(bytes.data(), kReplayMagic.data(), kReplayMagic.size()) != 0) return Refuse("not a replay file");
    Reader in(bytes.subspan(kReplayMagic.size()));
    const uint32_t version = in.U16();
    if (version != kReplayVersion && version != kUnboundReplayVersion)
        return Refuse("unknown replay version " + std::to_string(version));
    const uint32_t difficulty = in.U8();
    if (difficulty > static_cast<uint32_t>(Difficulty::Hard))
        return Refuse("unknown difficulty " + std::to_string(difficulty));
    const uint32_t flags = in.U8();
    if (flags & ~static_cast<uint32_t>(kDailyFlag)) return Refuse("unknown flags " + std::to_string(flags));

    Replay r;
    r.difficulty = static_cast<Difficulty>(difficulty);
    r.seed = in.U64();
    CalendarDay day;
    day.year = static_cast<int>(in.U16());
    day.month = static_cast<int>(in.U8());
    day.day = static_cast<int>(in.U8());
    if (flags & kDailyFlag) {
        if (!IsValidDay(day)) return Refuse("a daily deal of no real day");
        if (r.seed != DailySeed(day)) return Refuse("a daily deal whose seed is not the one of " + DayKey(day));
        r.daily = day;
    } else if (day.year || day.month || day.day) {
        return Refuse("a day on an ordinary game");
    }
    const uint32_t score = in.U32();
    if (score > static_cast<uint32_t>(INT32_MAX)) return Refuse("a negative final score");
    r.finalScore = static_cast<int32_t>(score);
    const uint32_t count = in.U32();
    if (count > kMaxReplayMoves) return Refuse("too many moves (" + std::to_string(count) + ")");
    // Every move takes at least three bytes: a count the file cannot hold is refused before
    // anything is reserved for it.
    if (in.Left() / 3 < count) return Refuse("truncated: " + std::to_string(count) + " moves announced");

    const int side = FactsOf(r.difficulty).boardSide;
    r.moves.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const std::string which = "move " + std::to_string(i + 1) + ": ";
        if (!in.Has(3)) return Refuse(which + "truncated");
        const uint32_t piece = in.U8();
        const uint32_t cell = in.U8();
        const std::optional<uint32_t> millis = in.Varint();
        if (!millis) return Refuse(which + "time unreadable");
        ReplayMove m{static_cast<int>(piece & 3), static_cast<int>((piece >> 2) & 3), static_cast<int>(cell & 0xF),
                     static_cast<int>(cell >> 4), *millis};
        if ((piece >> 4) != 0 || m.deck > 2) return Refuse(which + "no such deck");
        if (m.x >= side || m.y >= side) return Refuse(which + "off the board");
        if (m.millis > kMaxReplayMoveMillis) return Refuse(which + "time out of range");
        r.moves.push_back(m);
    }
    if (version == kReplayVersion) {
        std::string why;
        r.binding = ReadBinding(in, r.moves.size(), why);
        if (!r.binding) return Refuse("binding: " + why);
    }
    if (in.Left() != 0) return Refuse(std::to_string(in.Left()) + " bytes after the last move");
    return {std::move(r), {}};
}

}  // namespace veltrane
