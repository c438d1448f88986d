// Prints what a saved-game file holds, one line each: the values on the board (sorted) and
// the values of each deck. Exit code 0 when the file decodes, 1 otherwise.
// With --write-last-move SIZE FILE it writes a game one move from its end instead: a board of
// SIZE cells a side full but for its last cell (no two neighbours equal) and three single cells
// in the decks that merge with nothing.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/save/GameCodec.h"

namespace {

void PrintLine(const char* label, std::vector<int32_t> values, bool sorted) {
    if (sorted) std::sort(values.begin(), values.end());
    std::printf("%s:", label);
    for (int32_t v : values) std::printf(" %d", v);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "--write-last-move") {
        const int size = std::atoi(argv[2]);
        if (size < 2 || size > 8) return 2;
        veltrane::Game g;
        g.totalScore = 120;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                g.onBoardValues.push_back(x == size - 1 && y == size - 1 ? 0 : 1 + x % 2 + 2 * (y % 2));
        g.deck0 = {5};
        g.deck1 = {6};
        g.deck2 = {7};
        g.deck0type = g.deck1type = g.deck2type = 0;
        const std::vector<uint8_t> bytes = veltrane::EncodeGame(g);
        std::ofstream out(argv[3], std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return out ? 0 : 1;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: veltrane_save_check FILE\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const veltrane::GameDecodeResult r = veltrane::DecodeGame(bytes);
    if (!r) {
        std::fprintf(stderr, "cannot read %s: %s\n", argv[1], r.error.c_str());
        return 1;
    }
    std::vector<int32_t> board;
    for (int32_t v : r.game->onBoardValues)
        if (v != 0) board.push_back(v);
    PrintLine("board", board, true);
    PrintLine("deck0", r.game->deck0, false);
    PrintLine("deck1", r.game->deck1, false);
    PrintLine("deck2", r.game->deck2, false);
    std::printf("score: %d\n", r.game->totalScore);
    return 0;
}
