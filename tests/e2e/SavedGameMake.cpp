// Writes an Easy saved game one move from its end: the board full but for one cell (3, 3),
// no two touching cells equal, and a single 5 in the middle deck. Placing it ends the game
// with the given score, since the refilled decks find no room. SIDE (8 unless given) sizes the
// board: 7 for a daily, played on the Normal board.
// Usage: veltrane_save_make FILE SCORE [SIDE]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "core/save/GameCodec.h"

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: veltrane_save_make FILE SCORE [SIDE]\n");
        return 2;
    }
    veltrane::Game game;
    game.totalScore = std::atoi(argv[2]);
    const int side = argc == 4 ? std::atoi(argv[3]) : 8;
    if (side < 4 || side > 8) {
        std::fprintf(stderr, "veltrane_save_make: SIDE is 4 to 8\n");
        return 2;
    }
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) game.onBoardValues.push_back(x == 3 && y == 3 ? 0 : (x + 2 * y) % 4 + 1);
    game.deck1 = {5};
    game.deck1type = 0;
    const std::vector<uint8_t> bytes = veltrane::EncodeGame(game);
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return out ? 0 : 1;
}
