#include "core/rules/GameState.h"

#include <algorithm>
#include <limits>

#include "core/rules/PieceShapes.h"

namespace veltrane::rules {
namespace {

constexpr int kTopValue = 9;  // deck numbers are 1 .. 8

int32_t SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return sum > std::numeric_limits<int32_t>::max() ? std::numeric_limits<int32_t>::max() : static_cast<int32_t>(sum);
}

// A single cell looks the same at every turn, so it is never turned (nor paid for).
int EffectiveTurns(const DeckPiece& piece, int turns) { return piece.count >= 2 ? turns : 0; }

}  // namespace

const char* RefusalText(Refusal r) {
    switch (r) {
        case Refusal::None: return "";
        case Refusal::GameOver: return "the game has ended";
        case Refusal::NoSuchDeck: return "there is no such deck";
        case Refusal::EmptyDeck: return "the deck is empty";
        case Refusal::NoSuchTurn: return "a piece turns 0 to 3 quarter turns";
        case Refusal::NoRotationLeft: return "no rotation is left to turn the piece";
        case Refusal::OffBoard: return "the piece does not lie on the board";
        case Refusal::CellTaken: return "a cell under the piece is taken";
    }
    return "refused";
}

Decks DealDecks(DeckDraw& draw) {
    Decks out{};
    for (DeckPiece& d : out) {
        d.type = static_cast<int8_t>(draw.Range(0, kPieceTypes));
        d.count = static_cast<int8_t>(PieceCellCount(d.type));
        uint16_t used = 0;
        int usedCount = 0;
        for (int k = 0; k < d.count; ++k) {
            int v = draw.Range(1, kTopValue);
            // A piece never shows a number twice; give up redrawing once every number is used.
            while ((used & (1u << v)) && usedCount < kTopValue - 1) v = draw.Range(1, kTopValue);
            if (!(used & (1u << v))) ++usedCount;
            used = static_cast<uint16_t>(used | (1u << v));
            d.values[static_cast<std::size_t>(k)] = static_cast<int8_t>(v);
        }
    }
    return out;
}

GameState GameState::NewGame(Difficulty d, uint64_t seed) {
    GameState s;
    s.difficulty = d;
    s.board.side = FactsOf(d).boardSide;
    s.stream = DeckStream(seed, 0);
    s.Refill();
    return s;
}

void GameState::Refill() {
    DeckDraw draw = stream.NextFill();
    decks = DealDecks(draw);
}

bool GameState::Fits(const DeckPiece& piece, int turns, Cell anchor) const {
    const auto offsets = PieceOffsets(piece.type, turns);
    if (offsets.empty()) return false;
    for (const Cell& o : offsets) {
        const Cell c{anchor.x + o.x, anchor.y + o.y};
        if (!board.OnBoard(c) || board.At(c) != 0) return false;
    }
    return true;
}

bool GameState::NothingFits() const {
    for (const DeckPiece& piece : decks) {
        if (piece.Empty()) continue;
        for (int y = 0; y < board.side; ++y)
            for (int x = 0; x < board.side; ++x)
                if (Fits(piece, 0, {x, y})) return false;
    }
    return true;
}

Refusal GameState::Check(const Move& m) const {
    if (over) return Refusal::GameOver;
    if (m.slot < 0 || m.slot > 2) return Refusal::NoSuchDeck;
    const DeckPiece& piece = decks[static_cast<std::size_t>(m.slot)];
    if (piece.Empty() || piece.count <= 0) return Refusal::EmptyDeck;
    if (m.turns < 0 || m.turns > 3) return Refusal::NoSuchTurn;
    const int turns = EffectiveTurns(piece, m.turns);
    for (const Cell& o : PieceOffsets(piece.type, turns)) {
        const Cell c{m.anchor.x + o.x, m.anchor.y + o.y};
        if (!board.OnBoard(c)) return Refusal::OffBoard;
        if (board.At(c) != 0) return Refusal::CellTaken;
    }
    if (turns > 0 && !turnsFree && rotationsLeft <= 0) return Refusal::NoRotationLeft;
    return Refusal::None;
}

void GameState::Apply(const Move& m, MoveOutcome& out) {
    out.refused = Check(m);
    out.placed.clear();
    out.cascade.Clear();
    out.achievements.clear();
    out.turns = 0;
    out.rotationSpent = false;
    out.refilled = false;
    out.dealt = {};
    out.gameOver = over;
    if (out.refused != Refusal::None) return;

    DeckPiece& piece = decks[static_cast<std::size_t>(m.slot)];
    out.turns = EffectiveTurns(piece, m.turns);
    const auto offsets = PieceOffsets(piece.type, out.turns);
    for (std::size_t k = 0; k < offsets.size(); ++k) {
        const Cell c{m.anchor.x + offsets[k].x, m.anchor.y + offsets[k].y};
        board.Set(c, piece.values[k]);
        out.placed.push_back(c);
    }
    piece = DeckPiece{};
    if (out.turns > 0 && !turnsFree) {
        --rotationsLeft;
        out.rotationSpent = true;
    }

    PlayCascade(board, out.placed, out.cascade);
    score = SaturatingAdd(score, out.cascade.points);
    bestRun = std::max(bestRun, out.cascade.bestRun);
    longestCascade = std::max(longestCascade, out.cascade.passes);
    nines += static_cast<int>(out.cascade.nines.size());
    // A climb contains every shorter climb to 9 (6-7-8-9 holds 7-8-9): each is earned with it.
    for (ScoredChain& chain : out.cascade.chains)
        for (int run = 0; run <= chain.run && run < 16; ++run) {
            if (!(kAchievementRuns & (1u << run)) || HasAchievement(run)) continue;
            achievements = static_cast<uint16_t>(achievements | (1u << run));
            chain.earned = static_cast<uint16_t>(chain.earned | (1u << run));
            ++achievementsEarned;
            out.achievements.push_back(run);
        }

    if (std::all_of(decks.begin(), decks.end(), [](const DeckPiece& d) { return d.Empty(); })) {
        Refill();
        out.refilled = true;
        out.dealt = decks;
    }
    over = NothingFits();
    out.gameOver = over;
}

MoveOutcome GameState::Apply(const Move& m) {
    MoveOutcome out;
    Apply(m, out);
    return out;
}

}  // namespace veltrane::rules
