// Saving after every move and restoring at the start of a game, per difficulty, through the
// real controller and the data folder.
#include <span>

#include "core/save/GameCodec.h"
#include "runtime/DataFolder.h"
#include "tests/core/GameFixture.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane::testing {
namespace {

// The helpers reach the files directly, past the controller, so a test can plant a file before
// Open and look at what the game wrote after it.
class SavedGameTest : public GameFixture {
protected:
    // Gives nullopt both for a missing file and for one that does not decode, so a test that needs
    // a game checks the result before using it.
    std::optional<Game> ReadSaved(Difficulty d) {
        auto bytes = tw.Data().Read(Parameters::SavedGameFileName(d));
        if (!bytes) return std::nullopt;
        // DecodeGame takes no board size, so this reads what is in the file without the checks
        // against a difficulty. The span only views bytes, which stays alive until the game has
        // been decoded.
        auto r = DecodeGame(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
        return r.game;
    }
    void WriteSaved(Difficulty d, const Game& g) {
        auto bytes = EncodeGame(g);
        WriteBytes(d, std::string(bytes.begin(), bytes.end()));
    }
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    void WriteBytes(Difficulty d, const std::string& bytes) {
        ASSERT_TRUE(tw.Data().Write(Parameters::SavedGameFileName(d), bytes));
    }
    // Builds a game that fits the board of the given difficulty. Cells are stored row by row at y
    // * size + x, so (2, 1) is index 10 on a board of 8. Deck 1 is left empty on purpose, to show
    // that restoring does not fill it while the other decks hold pieces.
    static Game Sample(Difficulty d) {
        const int size = Parameters::baseSize(d);
        Game g;
        g.bestScore = 300;
        g.totalScore = 120;
        g.onBoardValues.assign(static_cast<size_t>(size * size), 0);
        g.onBoardValues[0] = 3;
        g.onBoardValues.back() = 5;
        g.onBoardValues[static_cast<size_t>(size + 2)] = 7;  // (2, 1)
        g.deck0 = {4, 2};
        g.deck0type = 1;
        g.deck2 = {8, 1, 6, 2};
        g.deck2type = 9;
        return g;
    }
};

TEST_F(SavedGameTest, RoundTripPerDifficultyAndFilesNeverShared) {
    for (Difficulty d : kAllDifficulties) WriteSaved(d, Sample(d));
    for (Difficulty d : kAllDifficulties) {
        SCOPED_TRACE(DifficultyName(d));
        Open(d);
        const int size = Parameters::baseSize(d);
        EXPECT_EQ(board().size, size);
        EXPECT_EQ(Value(0, 0), 3);
        EXPECT_EQ(Value(size - 1, size - 1), 5);
        EXPECT_EQ(Value(2, 1), 7);
        EXPECT_TRUE(board().GetGamePiece(2, 1)->box2D->Enabled()) << "restored cells block drops";
        EXPECT_EQ(DeckValues(0), (std::vector<int>{4, 2}));
        EXPECT_FALSE(deck(1).HasCells());
        EXPECT_EQ(DeckValues(2), (std::vector<int>{8, 1, 6, 2}));
        EXPECT_EQ(gc().TotalScore(), 120);
        EXPECT_EQ(gc().BestScore(), 300);
        EXPECT_EQ(ReadSaved(d), Sample(d)) << "restored and saved again unchanged";
    }
    // A move on Hard changes only Hard's file.
    Drop(0, 3, 3);
    Settle();
    EXPECT_EQ(ReadSaved(Difficulty::Easy), Sample(Difficulty::Easy));
    EXPECT_EQ(ReadSaved(Difficulty::Normal), Sample(Difficulty::Normal));
    EXPECT_NE(ReadSaved(Difficulty::Hard), Sample(Difficulty::Hard));
}

TEST_F(SavedGameTest, OnlyDeckOneRestoredAndTheOthersWaitForIt) {
    Game g;
    g.deck1 = {2, 6, 1};
    g.deck1type = 4;
    WriteSaved(Difficulty::Easy, g);
    Open();
    tw.Advance(1);
    // After a full second the empty decks are still empty, as a refill waits until no deck holds a
    // piece.
    EXPECT_FALSE(deck(0).HasCells());
    EXPECT_EQ(DeckValues(1), (std::vector<int>{2, 6, 1}));
    EXPECT_EQ(deck(1).pieceType, 4);
    EXPECT_FALSE(deck(2).HasCells());
    // Playing the only piece empties the last deck, which brings the refill of all three.
    Drop(1, 3, 3);
    Settle();
    EXPECT_EQ(screen.deckController->filledDeckCount(), 3);
}

TEST_F(SavedGameTest, ADeckOfAnUnknownShapeStaysEmptyAndTheRestIsRestored) {
    veltrane::testlog::ExpectLoggedError("has unknown piece type");
    Game g = Sample(Difficulty::Easy);
    g.deck2type = 42;  // a shape of some later version
    WriteSaved(Difficulty::Easy, g);
    Open();
    tw.Advance(1);
    EXPECT_EQ(Value(0, 0), 3) << "the board is kept";
    EXPECT_EQ(gc().TotalScore(), 120) << "the score is kept";
    EXPECT_EQ(DeckValues(0), (std::vector<int>{4, 2}));
    EXPECT_FALSE(deck(2).HasCells());
    EXPECT_TRUE(tw.LogContains("deck 2 has unknown piece type 42"));
    EXPECT_FALSE(tw.Data().Exists(Parameters::SavedGameFileName(Difficulty::Easy) + ".damaged"));
}

TEST_F(SavedGameTest, ADeckSavedWithoutItsShapeGetsOneOfAsManyCells) {
    Game g = Sample(Difficulty::Easy);
    g.deck2 = {2, 7, 5};
    g.deck2type = -1;
    WriteSaved(Difficulty::Easy, g);
    Open();
    tw.Advance(1);
    EXPECT_EQ(DeckValues(2), (std::vector<int>{2, 7, 5}));
    EXPECT_EQ(DeckLayout::CellPositions(deck(2).pieceType).size(), 3u) << "no cell left without a number";
    EXPECT_EQ(gc().State().decks[2].type, deck(2).pieceType) << "the rules hold the very piece shown";
}

TEST_F(SavedGameTest, SavedBestRaisesTheRecordButNeverLowersIt) {
    struct Case {
        int recordBest, savedBest, expected;
    } cases[] = {{100, 500, 500}, {100, 50, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.savedBest);
        tw.Data().Remove(Parameters::SavedGameFileName(Difficulty::Easy));
        tw.Data().Remove("/localUser.user");
        EnsureManagers();
        LoginManager::Instance(tw)->GetLocalUser();
        LoginManager::Instance(tw)->UpdateHighScore(Difficulty::Easy, c.recordBest);
        Game g = Sample(Difficulty::Easy);
        g.bestScore = c.savedBest;
        WriteSaved(Difficulty::Easy, g);
        Open();
        EXPECT_EQ(gc().BestScore(), c.expected);
        // Whatever re-reads the record later (an achievement does) still finds the best.
        LoginManager::Instance(tw)->GetLocalUser();
        EXPECT_EQ(LoginManager::Instance(tw)->localUser->highScore[Difficulty::Easy], c.expected);
        EXPECT_EQ(ReadSaved(Difficulty::Easy)->bestScore, c.expected);
    }
}

TEST_F(SavedGameTest, RestoreSavesAgainAtOnce) {
    Game g;
    g.onBoardValues.assign(64, 0);
    g.onBoardValues[9] = 4;
    g.totalScore = 40;
    WriteSaved(Difficulty::Easy, g);
    Open();  // makes the record with a best of 0 ...
    LoginManager::Instance(tw)->UpdateHighScore(Difficulty::Easy, 90);
    WriteSaved(Difficulty::Easy, g);
    tw->LoadScreenNow(kGameScreenName);
    tw.Step();  // ... and the start writes the file before any refill
    auto saved = ReadSaved(Difficulty::Easy);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->bestScore, 90);
    EXPECT_EQ(saved->onBoardValues[9], 4);
    EXPECT_EQ(saved->totalScore, 40);
    EXPECT_EQ(saved->deck0type, -1);
}

TEST_F(SavedGameTest, InterruptedWriteKeepsThePreviousGame) {
    veltrane::testlog::ExpectLoggedError("stopped before the rename");
    veltrane::testlog::ExpectLoggedError("cannot write /MySavedGameEasyNew.gameData");
    Open();
    const auto before = ReadSaved(Difficulty::Easy);
    ASSERT_TRUE(before);
    rt::DataFolder::SetBeforeRenameHook([](const std::string&) { return false; });
    SetDecks({{0, {4}}, {0, {5}}});
    Drop(0, 0, 0);
    Settle();
    rt::DataFolder::SetBeforeRenameHook(nullptr);
    EXPECT_EQ(ReadSaved(Difficulty::Easy), before);
    EXPECT_TRUE(tw.LogContains("SaveGame: cannot write /MySavedGameEasyNew.gameData"));
    Open();
    EXPECT_EQ(Value(0, 0), 0) << "the last complete save is what comes back";
}

TEST_F(SavedGameTest, DamagedFilesStartANewGameAndAreKept) {
    veltrane::testlog::ExpectLoggedError("cannot be restored");
    veltrane::testlog::ExpectLoggedError("MySavedGameEasyNew.gameData cannot be used");
    const auto good = EncodeGame(Sample(Difficulty::Easy));
    std::string bytes(good.begin(), good.end());
    std::string truncated = bytes.substr(0, bytes.size() / 2);
    std::string flipped = bytes;
    flipped[0] = static_cast<char>(0xFF);  // not a record type
    std::string otherClass = bytes;
    otherClass.replace(otherClass.find("Game"), 4, "Gamf");
    Game shortBoard = Sample(Difficulty::Easy);
    shortBoard.onBoardValues.resize(10);
    const auto shortBytes = EncodeGame(shortBoard);
    Game shortDeck = Sample(Difficulty::Easy);
    shortDeck.deck2 = {1, 2};  // a square needs four values
    const auto shortDeckBytes = EncodeGame(shortDeck);
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"truncated", truncated},
        {"flipped", flipped},
        {"other class", otherClass},
        {"short board", std::string(shortBytes.begin(), shortBytes.end())},
        {"short deck", std::string(shortDeckBytes.begin(), shortDeckBytes.end())},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteBytes(Difficulty::Easy, c.file);
        Open();
        EXPECT_EQ(gc().TotalScore(), 0);
        EXPECT_EQ(Value(0, 0), 0);
        EXPECT_EQ(screen.deckController->filledDeckCount(), 3) << "fresh decks";
        const auto copies = tw.Data().DamagedCopies("/MySavedGameEasyNew.gameData");
        ASSERT_FALSE(copies.empty());
        EXPECT_EQ(tw.Data().Read(copies.back()), c.file);
        EXPECT_TRUE(tw.LogContains("cannot be restored"));
        EXPECT_TRUE(ReadSaved(Difficulty::Easy)) << "a good file replaces it";
    }
}

}  // namespace
}  // namespace veltrane::testing
