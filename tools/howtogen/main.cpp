// Makes the how-to-play video: a demonstration game filmed off-screen with the real screen
// and rules, a hand showing the gestures, the game's own sounds, encoded as VP9 + Opus WebM.
//   veltrane-howtogen [--audio-dir DIR] [--stills DIR] OUTPUT.webm
#include <getopt.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" {
#include <libavutil/log.h>
}

#include "app/Sprites.h"
#include "presentation/howto/HowToCaptions.h"
#include "tools/howtogen/Demonstration.h"
#include "tools/howtogen/WebmEncoder.h"

namespace {

constexpr const char* kUsage =
    "usage: veltrane-howtogen [--audio-dir DIR] [--stills DIR] OUTPUT.webm\n"
    "  Films the how-to-play video and writes it to OUTPUT.webm.\n"
    "  --audio-dir DIR  the game's generated sounds (<clip>.wav); without it the film is silent\n"
    "  --stills DIR     also writes a picture of every second as a PNG into DIR\n"
    "  --help           this text\n"
    "  --version        the version\n";

}  // namespace

int main(int argc, char** argv) {
    std::string output, audioDir, stills;
    const option options[] = {{"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 'V'},
                              {"audio-dir", required_argument, nullptr, 'a'},
                              {"stills", required_argument, nullptr, 's'},
                              {}};
    opterr = 0;
    for (int c; (c = getopt_long(argc, argv, ":h", options, nullptr)) != -1;) {
        switch (c) {
            case 'h': std::fputs(kUsage, stdout); return 0;
            case 'V': std::printf("veltrane-howtogen %s\n", VELTRANE_VERSION_TEXT); return 0;
            case 'a': audioDir = optarg; break;
            case 's': stills = optarg; break;
            case ':':
                std::fprintf(stderr, "veltrane-howtogen: %s needs a value\n%s", argv[optind - 1], kUsage);
                return 2;
            default:
                std::fprintf(stderr, "veltrane-howtogen: unknown option %s\n%s", argv[optind - 1], kUsage);
                return 2;
        }
    }
    if (argc - optind == 1) output = argv[optind];
    if (argc - optind > 1) {
        std::fprintf(stderr, "veltrane-howtogen: one output file only\n%s", kUsage);
        return 2;
    }
    if (output.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    av_log_set_level(AV_LOG_ERROR);
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const auto began = std::chrono::steady_clock::now();
    using namespace veltrane;
    RegisterGameSprites();

    const std::filesystem::path target(output);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path());
    // Written beside the target and renamed at the end, so a broken run leaves no half file.
    const std::string partial = output + ".part";
    std::string error;
    howtogen::WebmEncoder encoder;
    if (!encoder.Open(partial, howto::kWidth, howto::kHeight, howto::kFramesPerSecond, error)) {
        std::fprintf(stderr, "veltrane-howtogen: %s\n", error.c_str());
        return 1;
    }
    howtogen::Demonstration film(encoder, howto::kWidth, howto::kHeight);
    if (!stills.empty()) {
        std::filesystem::create_directories(stills);
        film.KeepStills(stills, 1.0);
    }
    if (!film.Film()) {
        std::fprintf(stderr, "veltrane-howtogen: the film did not play to its end\n");
        return 1;
    }
    int missing = 0;
    const auto sound = film.Sound().Mix(audioDir, howto::kLength, missing);
    if (!audioDir.empty() && missing) std::fprintf(stderr, "veltrane-howtogen: %d sound clips not found\n", missing);
    if (!encoder.Finish(sound, howtogen::SoundTrack::kRate, error)) {
        std::fprintf(stderr, "veltrane-howtogen: %s\n", error.c_str());
        return 1;
    }
    std::error_code ec;
    std::filesystem::rename(partial, output, ec);
    if (ec) {
        std::fprintf(stderr, "veltrane-howtogen: cannot write %s: %s\n", output.c_str(), ec.message().c_str());
        return 1;
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
    std::printf("wrote %s: %d pictures, %.0f KB, in %.1f s\n", output.c_str(), encoder.Pictures(),
                static_cast<double>(std::filesystem::file_size(output)) / 1024, seconds);
    return 0;
}
