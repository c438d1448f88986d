#include "tools/sim/ModelScript.h"

#include <algorithm>

#include "core/rules/PieceShapes.h"

namespace veltrane::sim {

rules::GameState ModelFromScript(const SimScript& s, uint64_t seed) {
    rules::GameState game = rules::GameState::NewGame(s.difficulty, seed);
    if (s.rotations) game.rotationsLeft = *s.rotations;
    if (s.board) {
        game.board.value.fill(0);
        for (const SimCell& c : *s.board) game.board.Set({c.posx, c.posy}, c.value);
    }
    if (s.decks) {
        for (size_t i = 0; i < 3 && i < s.decks->size(); ++i) {
            const SimDeck& d = (*s.decks)[i];
            rules::DeckPiece& piece = game.decks[i];
            piece = {};
            if (d.type < 0) continue;
            piece.type = static_cast<int8_t>(d.type);
            piece.count = static_cast<int8_t>(rules::PieceCellCount(d.type));
            for (size_t k = 0; k < d.values.size() && k < piece.values.size(); ++k)
                piece.values[k] = static_cast<int8_t>(d.values[k]);
        }
        if (std::all_of(game.decks.begin(), game.decks.end(), [](const rules::DeckPiece& p) { return p.Empty(); }))
            game.Refill();
    }
    if (s.score) game.score = *s.score;
    return game;
}

nlohmann::ordered_json ModelStateLine(const rules::GameState& game, int moveIndex, const rules::MoveOutcome& outcome,
                                      int32_t best) {
    using Json = nlohmann::ordered_json;
    Json line = Json::object();
    line["move"] = moveIndex;
    line["valid"] = outcome.Played();
    if (!outcome.Played()) line["refused"] = rules::RefusalText(outcome.refused);
    Json board = Json::array();
    for (int y = 0; y < game.board.side; ++y)
        for (int x = 0; x < game.board.side; ++x) board.push_back(game.board.At({x, y}));
    line["board"] = std::move(board);
    Json decks = Json::array();
    for (const rules::DeckPiece& piece : game.decks) {
        Json deck = Json::object();
        if (!piece.Empty()) {
            deck["type"] = piece.type;
            Json values = Json::array();
            for (int k = 0; k < piece.count; ++k) values.push_back(piece.values[static_cast<size_t>(k)]);
            deck["values"] = std::move(values);
        }
        decks.push_back(std::move(deck));
    }
    line["decks"] = std::move(decks);
    line["score"] = game.score;
    line["best"] = std::max(best, game.score);
    line["state"] = game.over ? "GameOver" : "CanDrag";
    Json achievements = Json::object();
    for (Difficulty d : kAllDifficulties) {
        Json earned = Json::array();
        if (d == game.difficulty)
            for (int run = 0; run < 16; ++run)
                if (game.HasAchievement(run)) earned.push_back(run);
        achievements[DifficultyName(d)] = std::move(earned);
    }
    line["achievements"] = std::move(achievements);
    line["rotationLeft"] = game.rotationsLeft;
    line["seconds"] = 0.0;
    return line;
}

}  // namespace veltrane::sim
