// Byte-exact files for the games the phone version must be able to exchange with us.

#include "core/save/GameCodec.h"
#include "tests/core_save/SavedGameHex.h"
#include "tests/formats/HexBytes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace veltrane {
namespace {

using test::FromHex;
using test::Repeat;
using test::ToHex;

// Holds EncodeGame and the two decoders to the .NET object-stream layout. ByteCases pairs each
// game with a stream assembled by hand, and WritesExactBytes runs each pair both ways: the game
// must encode to those bytes and the bytes must decode to that game. The larger games in
// RoundTripsEveryBoardSize are encoded, read back and compared instead. Numbers in the hex are
// four bytes, low byte first, and object ids recur: the id ListValues puts into a list's reference
// must match the id of an array record written later in the same stream.
std::string ListValues(const char* itemsId, const char* size) {
    return std::string("09") + itemsId + size + size;  // _items, _size, _version (= size)
}

// The game is both the encoder's input and the decoder's expected result, so the hex must carry
// its default fields too: a deck type left unset appears as FFFFFFFF, which is -1.
struct ByteCase {
    const char* name;
    Game game;
    std::string hex;
};

// Ids follow a fixed order: the game is 1, the library 2, the five lists 3 to 7, and arrays count
// from 8 as they are first met. The board takes 8 and matchScore 9, even when empty. Lists 5 to 7
// are written as "01 id 03000000", which reuses the class layout already given by object 3, so
// that list has to come first in the stream.
std::vector<ByteCase> ByteCases() {
    using namespace test;
    std::vector<ByteCase> cases;

    // The empty record: no game in progress. All lists share the empty array 8.
    cases.push_back({"Empty", Game{},
                     kHeaderHex + kLibraryHex + kGameClassHex + "00000000 00000000" + kGameListRefsHex +
                         "FFFFFFFF FFFFFFFF FFFFFFFF" + kBoardListClassHex + ListValues("08000000", "00000000") +
                         kMatchScoreClassHex + ListValues("09000000", "00000000") + "01 05000000 03000000" +
                         ListValues("08000000", "00000000") + "01 06000000 03000000" +
                         ListValues("08000000", "00000000") + "01 07000000 03000000" +
                         ListValues("08000000", "00000000") + "0F 08000000 00000000 08" + kEmptyMatchScoreArrayHex +
                         kMessageEndHex});

    // Easy board with (0, 0) = 3 and (7, 7) = 5: 64 entries, capacity 64; empty decks share array 10.
    {
        Game g;
        g.bestScore = 120;
        g.totalScore = 45;
        g.onBoardValues.assign(64, 0);
        // Cell (x, y) of an 8 by 8 board has 63 as its last index, 7 * 8 + 7. Empty cells count as
        // entries, so _size is 64 (40000000) although just two hold a piece, and the array spells
        // out 1 + 62 + 1 values. With the board no longer empty, the decks can't share array 8 and
        // get an empty one of their own, 10.
        g.onBoardValues[0] = 3;
        g.onBoardValues[63] = 5;
        cases.push_back({"EasyTwoPieces", g,
                         kHeaderHex + kLibraryHex + kGameClassHex + "78000000 2D000000" + kGameListRefsHex +
                             "FFFFFFFF FFFFFFFF FFFFFFFF" + kBoardListClassHex + ListValues("08000000", "40000000") +
                             kMatchScoreClassHex + ListValues("09000000", "00000000") + "01 05000000 03000000" +
                             ListValues("0A000000", "00000000") + "01 06000000 03000000" +
                             ListValues("0A000000", "00000000") + "01 07000000 03000000" +
                             ListValues("0A000000", "00000000") + "0F 08000000 40000000 08 03000000" +
                             Repeat("00000000", 62) + "05000000" + kEmptyMatchScoreArrayHex +
                             "0F 0A000000 00000000 08" + kMessageEndHex});
    }

    // Three full decks (1, 4 and 3 cells), empty board: each deck array has capacity 4.
    {
        Game g;
        g.bestScore = 1234;
        g.totalScore = 567;
        // One cell still takes an array of four: _size is 1, the array length is 4, and three
        // zeros fill the rest. Deck 1 below fills its four slots exactly and has no padding.
        g.deck0 = {3};
        g.deck1 = {1, 2, 3, 4};
        g.deck2 = {8, 7, 6};
        g.deck0type = 0;
        g.deck1type = 9;
        g.deck2type = 5;
        // The scores show the byte order: 1234 is 0x04D2 and is written D2040000, 567 is 0x0237
        // and is written 37020000. Each filled deck has its own array, 10 to 12 in deck order.
        cases.push_back({"ThreeDecks", g,
                         kHeaderHex + kLibraryHex + kGameClassHex + "D2040000 37020000" + kGameListRefsHex +
                             "00000000 09000000 05000000" + kBoardListClassHex + ListValues("08000000", "00000000") +
                             kMatchScoreClassHex + ListValues("09000000", "00000000") + "01 05000000 03000000" +
                             ListValues("0A000000", "01000000") + "01 06000000 03000000" +
                             ListValues("0B000000", "04000000") + "01 07000000 03000000" +
                             ListValues("0C000000", "03000000") + "0F 08000000 00000000 08" + kEmptyMatchScoreArrayHex +
                             "0F 0A000000 04000000 08 03000000 00000000 00000000 00000000" +
                             "0F 0B000000 04000000 08 01000000 02000000 03000000 04000000" +
                             "0F 0C000000 04000000 08 08000000 07000000 06000000 00000000" + kMessageEndHex});
    }

    // Only deck 1 holds a piece (type 4: 2, 6, 1); decks 0 and 2 share the empty array with the board.
    {
        Game g;
        g.bestScore = 300;
        g.totalScore = 18;
        // Array ids go to arrays as they are needed, not to deck positions: deck 0 reuses the
        // board's empty array 8, so deck 1 is the first to need a new one and gets 10 (0A000000).
        g.deck1 = {2, 6, 1};
        g.deck1type = 4;
        cases.push_back({"OnlyDeck1", g,
                         kHeaderHex + kLibraryHex + kGameClassHex + "2C010000 12000000" + kGameListRefsHex +
                             "FFFFFFFF 04000000 FFFFFFFF" + kBoardListClassHex + ListValues("08000000", "00000000") +
                             kMatchScoreClassHex + ListValues("09000000", "00000000") + "01 05000000 03000000" +
                             ListValues("08000000", "00000000") + "01 06000000 03000000" +
                             ListValues("0A000000", "03000000") + "01 07000000 03000000" +
                             ListValues("08000000", "00000000") + "0F 08000000 00000000 08" + kEmptyMatchScoreArrayHex +
                             "0F 0A000000 04000000 08 02000000 06000000 01000000 00000000" + kMessageEndHex});
    }

    // A non-empty matchScore: the inner list is met while writing array 9, after the decks'
    // empty array 10 was queued, so it gets id 11 and its array 12; three spare slots are
    // one null run.
    {
        Game g;
        g.bestScore = 10;
        g.totalScore = 20;
        g.onBoardValues = {5, 7};
        // One inner list makes an outer array of four slots: a reference to object 11 (09
        // 0B000000), then 0D 03 for the three nulls. Object 11 follows array 10 in the stream, and
        // its own array 12 comes last, so records are written in id order.
        g.matchScore = {{1, 2}};
        g.deck0type = 1;
        g.deck1type = 2;
        g.deck2type = 3;
        cases.push_back({"InnerMatchList", g,
                         kHeaderHex + kLibraryHex + kGameClassHex + "0A000000 14000000" + kGameListRefsHex +
                             "01000000 02000000 03000000" + kBoardListClassHex + ListValues("08000000", "02000000") +
                             kMatchScoreClassHex + ListValues("09000000", "01000000") + "01 05000000 03000000" +
                             ListValues("0A000000", "00000000") + "01 06000000 03000000" +
                             ListValues("0A000000", "00000000") + "01 07000000 03000000" +
                             ListValues("0A000000", "00000000") +
                             "0F 08000000 04000000 08 05000000 07000000 00000000 00000000" +
                             "07 09000000 00 01000000 04000000 03" + kListOfIntHex + "09 0B000000 0D 03" +
                             "0F 0A000000 00000000 08" + "01 0B000000 03000000" + ListValues("0C000000", "02000000") +
                             "0F 0C000000 04000000 08 01000000 02000000 00000000 00000000" + kMessageEndHex});
    }
    return cases;
}

TEST(GameEncode, WritesExactBytes) {
    for (const ByteCase& c : ByteCases()) {
        SCOPED_TRACE(c.name);
        const std::vector<uint8_t> expected = FromHex(c.hex);
        const std::vector<uint8_t> actual = EncodeGame(c.game);
        // Comparing hex text rather than vectors makes a mismatch readable in the test output.
        // EXPECT lets the decoder check below run even when the encoder differs.
        EXPECT_EQ(ToHex(actual), ToHex(expected));

        // Decodes the handmade bytes, not the encoder's output, so a mistake shared by writer and
        // reader can't cancel itself out.
        const GameDecodeResult decoded = DecodeGame(expected);
        // This has to be an ASSERT, since the next line dereferences decoded.game. A failure here
        // also ends the loop, and the later cases don't run.
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(*decoded.game, c.game);
    }
}

// Both names are shorter than 128 bytes, so each length prefix takes one byte and just the text
// differs: 70 - 63 = 7, and 1832 - 7 = 1825.
TEST(GameEncode, EmptyRecordSize) {
    // The .NET writer's 1832 bytes for a 70-byte library name; ours is 63 bytes long.
    EXPECT_EQ(EncodeGame(Game{}).size(), 1825u);
}

// Full boards of every difficulty, every value 0..8, full decks and a busy matchScore.
TEST(GameEncode, RoundTripsEveryBoardSize) {
    // The sides give boards of 64, 49 and 36 entries.
    for (int size : {8, 7, 6}) {
        SCOPED_TRACE(size);
        Game g;
        g.bestScore = 99999;
        g.totalScore = 4321;
        for (int i = 0; i < size * size; ++i) {
            g.onBoardValues.push_back(i % 9);
        }
        g.deck0 = {8, 8, 8, 8};
        g.deck1 = {1};
        g.deck2 = {4, 5};
        g.deck0type = 9;
        g.deck1type = 0;
        g.deck2type = 2;
        // Adds lists of n copies of n: {}, {1}, {2, 2} and so on up to five 5s. This covers an
        // empty inner list, one that fills four slots exactly and one that needs more than four.
        for (int n = 0; n < 6; ++n) {
            g.matchScore.push_back(std::vector<int32_t>(static_cast<size_t>(n), n));
        }
        const std::vector<uint8_t> bytes = EncodeGame(g);
        // DecodeSavedGame also takes the board's side, so each stream is read with the side it was
        // built for.
        const GameDecodeResult decoded = DecodeSavedGame(bytes, size);
        ASSERT_TRUE(decoded) << decoded.error;
        EXPECT_EQ(*decoded.game, g);

        // Any board grows to capacity 64: ArraySinglePrimitive 8, length 64, Int32.
        const auto boardArray = FromHex("0F 08000000 40000000 08");
        // Capacity doubles from 4 through 8, 16 and 32 to 64, and both 36 and 49 are above 32. The
        // 7 by 7 board therefore has 49 values and 15 spare slots, yet the same array header as
        // the full 8 by 8 one.
        EXPECT_NE(std::search(bytes.begin(), bytes.end(), boardArray.begin(), boardArray.end()), bytes.end());
    }
}

}  // namespace
}  // namespace veltrane
