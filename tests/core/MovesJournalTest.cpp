// The record of moves beside a saved game: appended entries read back as one game, a cut last
// entry is left out, the earlier layout still reads, and a resume picks the point of the saved game.
#include <gtest/gtest.h>

#include <string>

#include "core/replay/MovesJournal.h"
#include "core/replay/ReplayRecorder.h"
#include "runtime/DataFolder.h"
#include "runtime/headless/TestWorld.h"

namespace veltrane {
namespace {

Replay Facts() {
    Replay r;
    r.seed = 77;
    r.difficulty = Difficulty::Normal;
    r.moves = {{0, 0, 1, 1, 10}, {1, 2, 3, 4, 200}};
    return r;
}

const std::vector<ReplayMove> kLater = {{2, 1, 0, 6, 5}, {0, 3, 6, 0, 1u << 20}, {1, 0, 2, 2, 0}, {2, 2, 5, 1, 9}};

std::string Journal(size_t* openingEnd = nullptr) {
    std::string bytes = MovesJournal::Opening(Facts(), 10, 1);
    if (openingEnd) *openingEnd = bytes.size();
    bytes += MovesJournal::Entry(Facts(), std::span(kLater).first(1), 25, 1);
    bytes += MovesJournal::Entry(Facts(), {}, 25, 1);  // a resume saves again at once
    bytes += MovesJournal::Entry(Facts(), std::span(kLater).subspan(1), 40, 2);
    return bytes;
}

TEST(MovesJournalTest, EntriesReadBackAsOneGameAndACutTailIsLeftOut) {
    size_t openingEnd = 0;
    const std::string whole = Journal(&openingEnd);
    std::string why;
    const auto all = MovesJournal::Decode(whole, why);
    ASSERT_TRUE(all) << why;
    std::vector<ReplayMove> moves = Facts().moves;
    moves.insert(moves.end(), kLater.begin(), kLater.end());
    EXPECT_EQ(all->replay.moves, moves);
    EXPECT_EQ(all->replay.finalScore, 40);
    ASSERT_EQ(all->points.size(), 4u);
    EXPECT_EQ(all->points[1].moves, 3u);
    EXPECT_EQ(all->points[3].moves, 6u);
    EXPECT_EQ(all->points[3].fills, 2u);

    // Cut anywhere: the whole entries before the cut, never a move of a cut one.
    size_t lastPoints = 0;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        const auto part = MovesJournal::Decode(std::string_view(whole).substr(0, cut), why);
        if (cut < openingEnd) {
            EXPECT_FALSE(part) << "cut at " << cut;
            continue;
        }
        ASSERT_TRUE(part) << "cut at " << cut << ": " << why;
        EXPECT_GE(part->points.size(), lastPoints);
        EXPECT_LT(part->points.size(), 4u);
        lastPoints = part->points.size();
        EXPECT_EQ(part->replay.moves.size(), part->points.back().moves);
        EXPECT_TRUE(std::equal(part->replay.moves.begin(), part->replay.moves.end(), moves.begin()));
    }
}

TEST(MovesJournalTest, RefusesWhatIsNoRecordOfMovesAndReadsTheEarlierLayout) {
    Replay r = Facts();
    r.finalScore = 30;
    std::string why;
    const auto earlier = MovesJournal::Decode(ReplayRecorder::EncodeProgress(r, 1), why);
    ASSERT_TRUE(earlier) << why;
    EXPECT_EQ(earlier->replay.moves, r.moves);
    ASSERT_EQ(earlier->points.size(), 1u);
    EXPECT_EQ(earlier->points[0].score, 30);

    std::string otherGame = Journal();
    otherGame += MovesJournal::Entry(Replay{}, kLater, 90, 2);  // another game's entry ends the journal
    const auto mixed = MovesJournal::Decode(otherGame, why);
    ASSERT_TRUE(mixed);
    EXPECT_EQ(mixed->replay.finalScore, 40);

    for (const std::string& bad :
         {std::string("VLTRMOVS"), std::string("VLTRMOVS\x05\0\0\0abcde", 17),
          std::string("hello world, no moves here"), MovesJournal::Opening(Facts(), 1, 1).substr(0, 44)})
        EXPECT_FALSE(MovesJournal::Decode(bad, why)) << bad;
    EXPECT_FALSE(MovesJournal::Decode(ReplayRecorder::EncodeProgress(r, 9), why)) << "more refills than moves";
}

// The record of moves lands just before the saved game: a stop between the two leaves it ahead,
// and the resume takes the point whose score the saved game holds, then writes the file anew.
TEST(MovesJournalTest, AResumeTakesThePointOfTheSavedGame) {
    rt::TestWorld tw;
    rt::DataFolder& data = tw.Data();
    const std::string saved = "/MySavedGameNormalNew.gameData";
    ReplayRecorder rec;
    rec.Begin(Difficulty::Normal, 77, std::nullopt, 0);
    rec.SaveProgress(data, saved, 0, 1);
    rec.RecordDrop(0, 0, XY(1, 1), 1);
    rec.RecordDrop(1, 2, XY(3, 4), 2);
    rec.SaveProgress(data, saved, 10, 1);
    rec.RecordDrop(2, 1, XY(0, 6), 3);
    rec.SaveProgress(data, saved, 25, 2);  // the saved game never got this far

    ReplayRecorder resumed;
    const auto stream = resumed.Resume(data, saved, Difficulty::Normal, 10, 5);
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->Fills(), 1u);
    EXPECT_EQ(resumed.Current().moves.size(), 2u);
    resumed.SaveProgress(data, saved, 10, 1);
    std::string why;
    const auto again = MovesJournal::Decode(*data.Read(ReplayRecorder::SideFileName(saved)), why);
    ASSERT_TRUE(again) << why;
    EXPECT_EQ(again->points.size(), 1u) << "what followed the point is gone";
    EXPECT_EQ(again->replay.moves, resumed.Current().moves);

    ReplayRecorder other;
    EXPECT_FALSE(other.Resume(data, saved, Difficulty::Normal, 11, 5)) << "no point with that score";
    EXPECT_TRUE(data.Exists(ReplayRecorder::SideFileName(saved))) << "another game's record is not damaged";
}

}  // namespace
}  // namespace veltrane
