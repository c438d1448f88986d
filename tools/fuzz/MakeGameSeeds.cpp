// Writes a handful of saved games into a folder, as the seed corpus of the reader fuzzer.

#include "core/save/GameCodec.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace {

// Encodes one game into a .gameData file in the folder, replacing a file of the same name. If the
// file cannot be opened, the stream is already failed, the write does nothing and the result is
// false.
bool Write(const std::filesystem::path& dir, const std::string& name, const veltrane::Game& game) {
    const std::vector<uint8_t> bytes = veltrane::EncodeGame(game);
    std::ofstream out(dir / (name + ".gameData"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <folder>\n";
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    // With an error code this does not throw, and ec is not read: a folder that could not be made
    // shows up as failed writes below.
    std::filesystem::create_directories(dir, ec);

    using veltrane::Game;
    bool ok = Write(dir, "empty", Game{});

    Game easy;
    easy.onBoardValues.assign(64, 0);
    easy.onBoardValues[0] = 3;
    easy.onBoardValues[63] = 5;
    // &= does not short-circuit, so the remaining seeds are still written after one fails, and a
    // single failure keeps ok false.
    ok &= Write(dir, "easy", easy);

    Game decks;
    decks.deck0 = {3};
    decks.deck1 = {1, 2, 3, 4};
    decks.deck2 = {8, 7, 6};
    decks.deck0type = 0;
    decks.deck1type = 9;
    decks.deck2type = 5;
    ok &= Write(dir, "decks", decks);

    Game hard;
    hard.bestScore = 4000;
    hard.totalScore = 1200;
    // 36 cells hold 0 to 8 four times over.
    for (int i = 0; i < 36; ++i) {
        hard.onBoardValues.push_back(i % 9);
    }
    hard.deck1 = {2, 6, 1};
    hard.deck1type = 4;
    hard.matchScore = {{1, 2}, {}, {3}};
    ok &= Write(dir, "hard", hard);

    if (!ok) {
        std::cerr << "could not write the seeds into " << dir << "\n";
        return 1;
    }
    return 0;
}
