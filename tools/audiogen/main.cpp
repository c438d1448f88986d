// veltrane-audiogen OUTDIR: writes the game's music, number sounds and effects as WAV files.
#include <iostream>

#include "tools/audiogen/Catalog.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: veltrane-audiogen OUTDIR\n";
        return 2;
    }
    return audiogen::GenerateAll(argv[1], std::cerr) ? 0 : 1;
}
