// Prints what a saved-game file holds, one line each: the values on the board (sorted) and
// the values of each deck. Exit code 0 when the file decodes, 1 otherwise.
#include <algorithm>
#include <cstdio>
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
