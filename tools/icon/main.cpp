// veltrane-icon: writes the desktop icon, drawn from the game's logo, as
//   OUT_DIR/scalable/apps/NAME.svg and OUT_DIR/<n>x<n>/apps/NAME.png for the hicolor sizes.
#include <SDL.h>
#include <SDL_image.h>
#include <getopt.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/Sprites.h"

namespace {

constexpr int kSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

int Usage(FILE* to, int code) {
    std::fputs(
        "usage: veltrane-icon OUT_DIR NAME\n"
        "       veltrane-icon --help | --version\n"
        "  writes OUT_DIR/scalable/apps/NAME.svg and OUT_DIR/<n>x<n>/apps/NAME.png\n"
        "  (n = 16, 22, 24, 32, 48, 64, 128, 256, 512), the hicolor icon theme's layout\n",
        to);
    return code;
}

// Draws the SVG anew at each target size instead of scaling one bitmap, so small icons are
// rasterised from the vector shapes. It reports its own failures on stderr, and the caller only
// has to combine the results.
bool WritePng(const std::string& svg, int side, const std::filesystem::path& file) {
    // The stream reads the string's own bytes without copying them, so svg has to outlive it. It
    // is closed once the surface holds its own pixels, whether or not the drawing worked.
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = rw ? IMG_LoadSizedSVG_RW(rw, side, side) : nullptr;
    if (rw) SDL_RWclose(rw);
    if (!surface) {
        std::fprintf(stderr, "veltrane-icon: cannot draw the %dx%d icon: %s\n", side, side, IMG_GetError());
        return false;
    }
    const bool ok = IMG_SavePNG(surface, file.string().c_str()) == 0;
    if (!ok) std::fprintf(stderr, "veltrane-icon: cannot write %s: %s\n", file.string().c_str(), IMG_GetError());
    SDL_FreeSurface(surface);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const option options[] = {{"help", no_argument, nullptr, 'h'}, {"version", no_argument, nullptr, 'V'}, {}};
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, "h", options, nullptr)) != -1;) {
        if (c == 'h') return Usage(stdout, 0);
        if (c == 'V') {
            std::printf("veltrane-icon %s\n", VELTRANE_VERSION_TEXT);
            return 0;
        }
        std::fprintf(stderr, "veltrane-icon: unknown option %s\n", argv[optind - 1]);
        return Usage(stderr, 2);
    }
    if (argc - optind != 2) return Usage(stderr, 2);
    const std::filesystem::path out = argv[optind];
    const std::string name = argv[optind + 1];
    const std::string svg = veltrane::LogoSvg();

    std::error_code ec;
    std::filesystem::create_directories(out / "scalable" / "apps", ec);
    std::ofstream(out / "scalable" / "apps" / (name + ".svg"), std::ios::binary) << svg << '\n';
    bool ok = !ec;
    for (int side : kSizes) {
        const auto dir = out / (std::to_string(side) + "x" + std::to_string(side)) / "apps";
        std::filesystem::create_directories(dir, ec);
        ok = !ec && WritePng(svg, side, dir / (name + ".png")) && ok;
    }
    return ok ? 0 : 1;
}
