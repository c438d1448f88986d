// The replay file's bytes: what the game records reads back the same, and every kind of damage
// or tampering the codec can see without the rules is refused with its reason.
#include <gtest/gtest.h>

#include <functional>

#include "core/deck/DeckStream.h"
#include "core/replay/ReplayCodec.h"

namespace veltrane {
namespace {

// The last field of a move is its time, picked around the byte limits of its encoding: 127 is the
// largest that fits one byte, 128 needs two and the cap needs four. The second move holds the
// highest deck, turn count and coordinates a Hard board of 6 allows.
Replay Sample() {
    Replay r;
    r.seed = 0x0123456789ABCDEFull;
    r.difficulty = Difficulty::Hard;
    r.finalScore = 4321;
    r.moves = {{0, 0, 0, 0, 0}, {2, 3, 5, 5, 127}, {1, 1, 3, 0, 128}, {0, 2, 1, 4, kMaxReplayMoveMillis}};
    return r;
}

TEST(ReplayCodecTest, RecordedReplaysReadBackTheSame) {
    Replay daily = Sample();
    daily.difficulty = Difficulty::Normal;
    daily.daily = CalendarDay{2026, 12, 24};
    daily.seed = DailySeed(*daily.daily);
    Replay empty;
    for (const Replay& r : {Sample(), daily, empty}) {
        const auto bytes = EncodeReplay(r);
        const ReplayDecodeResult back = DecodeReplay(bytes);
        ASSERT_TRUE(back) << back.error;
        EXPECT_EQ(*back.replay, r);
    }
    // A few bytes a move: 32 of header, then 3 for a move made within a second of the last.
    EXPECT_EQ(EncodeReplay(Sample()).size(), 32u + 3 + 3 + 4 + 6);
    EXPECT_EQ(EncodeReplay(Sample())[8], kUnboundReplayVersion) << "a replay without a binding reads as before";

    Replay bound = Sample();
    bound.binding = ReplayBinding{"Ann-uid-0123456789", 1798000000000, -2, {{0, 0}, {2, 300}, {2, 300}, {4, 90000}}};
    const ReplayDecodeResult back = DecodeReplay(EncodeReplay(bound));
    ASSERT_TRUE(back) << back.error;
    EXPECT_EQ(*back.replay, bound);
}

TEST(ReplayCodecTest, ADamagedBindingIsRefused) {
    struct Case {
        const char* what;
        ReplayBinding binding;
        const char* reason;
    } cases[] = {
        {"a video after the last move", {"ann", 1, 0, {{5, 0}}}, "video 1 after the last move"},
        {"videos out of order", {"ann", 1, 0, {{2, 50}, {1, 60}}}, "video 2 out of order"},
        {"a video earlier than the one before", {"ann", 1, 0, {{1, 50}, {2, 40}}}, "video 2 out of order"},
        {"a player id with a space", {"an n", 1, 0, {}}, "a character no id has"},
    };
    for (const Case& c : cases) {
        Replay r = Sample();
        r.binding = c.binding;
        const ReplayDecodeResult back = DecodeReplay(EncodeReplay(r));
        EXPECT_FALSE(back) << c.what;
        EXPECT_NE(back.error.find(c.reason), std::string::npos) << c.what << ": " << back.error;
    }
}

TEST(ReplayCodecTest, DamagedOrTamperedFilesAreRefusedWithAReason) {
    using Bytes = std::vector<uint8_t>;
    const Bytes good = EncodeReplay(Sample());
    const size_t firstMove = 32;
    struct Case {
        const char* what;
        std::function<void(Bytes&)> change;
        const char* reason;
    } cases[] = {
        {"empty", [](Bytes& b) { b.clear(); }, "too short"},
        {"another file", [](Bytes& b) { b[0] = 'P'; }, "not a replay file"},
        {"a later version", [](Bytes& b) { b[8] = 3; }, "unknown replay version 3"},
        {"a binding announced but missing", [](Bytes& b) { b[8] = 2; }, "binding: truncated"},
        {"no such difficulty", [](Bytes& b) { b[10] = 3; }, "unknown difficulty 3"},
        {"unknown flags", [](Bytes& b) { b[11] = 6; }, "unknown flags"},
        {"a daily of no day", [](Bytes& b) { b[11] = 1; }, "no real day"},
        {"a day on an ordinary game", [](Bytes& b) { b[22] = 12; }, "a day on an ordinary game"},
        {"a negative score", [](Bytes& b) { b[27] = 0x80; }, "negative final score"},
        {"more moves than the file holds", [](Bytes& b) { b[28] = 200; }, "truncated"},
        {"a count beyond the cap", [](Bytes& b) { b[31] = 0x7F; }, "too many moves"},
        {"deck 4", [&](Bytes& b) { b[firstMove] = 3; }, "move 1: no such deck"},
        {"bits beyond the turns", [&](Bytes& b) { b[firstMove] = 0x10; }, "move 1: no such deck"},
        {"off a Hard board", [&](Bytes& b) { b[firstMove + 1] = 0x06; }, "move 1: off the board"},
        {"the time cut short", [](Bytes& b) { b.pop_back(); }, "time unreadable"},
        {"a time spelled long",
         [&](Bytes& b) {
             b[firstMove + 2] = 0x80;
             b.insert(b.begin() + static_cast<std::ptrdiff_t>(firstMove) + 3, 0x00);
         },
         "move 1: time unreadable"},
        {"bytes after the moves", [](Bytes& b) { b.push_back(0); }, "after the last move"},
    };
    for (const Case& c : cases) {
        Bytes b = good;
        c.change(b);
        const ReplayDecodeResult r = DecodeReplay(b);
        EXPECT_FALSE(r) << c.what;
        EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.what << ": " << r.error;
    }

    Replay wrongDay = Sample();
    wrongDay.daily = CalendarDay{2026, 12, 24};
    wrongDay.seed = DailySeed(CalendarDay{2026, 12, 25});
    const ReplayDecodeResult r = DecodeReplay(EncodeReplay(wrongDay));
    EXPECT_FALSE(r);
    EXPECT_NE(r.error.find("not the one of 2026-12-24"), std::string::npos) << r.error;

    EXPECT_FALSE(DecodeReplay(Bytes(kMaxReplayBytes + 1, 0))) << "an oversized file is refused unread";
}

TEST(DeckStreamTest, RefillsDependOnlyOnTheSeedAndTheirNumber) {
    // Takes the draw by value and pulls 64 values from it, enough for two different streams to be
    // told apart. The upper bound of Range is exclusive, as the check for v < 10 at the end shows.
    auto draws = [](DeckDraw d) {
        std::vector<int> out;
        for (int i = 0; i < 64; ++i) out.push_back(d.Range(0, 10));
        return out;
    };
    // Refills are numbered from 0, so the third one is number 2, the number the resumed stream
    // starts at.
    DeckStream played(77, 0);
    played.NextFill();
    played.NextFill();
    const auto third = draws(played.NextFill());
    DeckStream resumed(77, 2);  // a game resumed after two refills
    EXPECT_EQ(draws(resumed.NextFill()), third);
    // The count includes the refills made before resuming: 2 given at the start and 1 drawn here.
    EXPECT_EQ(resumed.Fills(), 3u);
    EXPECT_NE(draws(DeckStream(78, 2).NextFill()), third);
    // Starting at 1 gives the second refill, which must differ from the third under the same seed.
    EXPECT_NE(draws(DeckStream(77, 1).NextFill()), third);
    for (int v : third) EXPECT_TRUE(v >= 0 && v < 10) << v;
}

}  // namespace
}  // namespace veltrane
