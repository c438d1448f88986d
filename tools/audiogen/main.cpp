// veltrane-audiogen OUTDIR: writes the game's music, number sounds and effects as WAV files.
#include <getopt.h>

#include <cstdio>
#include <iostream>

#include "tools/audiogen/Catalog.h"

namespace {

constexpr const char* kUsage =
    "usage: veltrane-audiogen OUTDIR\n"
    "       veltrane-audiogen --help | --version\n"
    "Writes the game's music, number sounds and effects as WAV files into OUTDIR.\n";

}  // namespace

int main(int argc, char** argv) {
    const option options[] = {{"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'V'}, {}};
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, "h", options, nullptr)) != -1;) {
        switch (c) {
            case 'h': std::cout << kUsage; return 0;
            case 'V': std::cout << "veltrane-audiogen " << VELTRANE_VERSION_TEXT << '\n'; return 0;
            default: std::cerr << "veltrane-audiogen: unknown option " << argv[optind - 1] << '\n' << kUsage; return 2;
        }
    }
    if (argc - optind != 1) {
        std::cerr << kUsage;
        return 2;
    }
    return audiogen::GenerateAll(argv[optind], std::cerr) ? 0 : 1;
}
