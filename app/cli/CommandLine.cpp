#include "app/cli/CommandLine.h"

#include <getopt.h>

#include <charconv>

#include "rewards/RotationAllowance.h"

namespace veltrane {
namespace {

std::optional<uint64_t> ParseSeed(const std::string& text) {
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || p != end) return std::nullopt;
    return v;
}

/// "WxH" with both sides in 100..10000.
bool ParseWindow(const std::string& text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    auto side = [](std::string_view s, int& out) {
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && ec == std::errc() && p == s.data() + s.size() && out >= 100 && out <= 10000;
    };
    const std::string_view all(text);
    return side(all.substr(0, x), w) && side(all.substr(x + 1), h);
}

/// A whole number from 0 to the allowance's limit.
bool ParseRotations(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    auto [p, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && p == end && out >= 0 &&
           out <= RotationAllowance::kMaxStartingRotations;
}

}  // namespace

CommandLineResult ParseCommandLine(const std::vector<std::string>& args, ServiceAddressCheck checkAddress) {
    CommandLineResult r;
    LaunchOptions& o = r.options;
    enum : int { kDataDir = 1000, kCloud, kSeed, kWindow, kFullscreen, kDebug, kNoVideo, kVersion, kStartRotations };
    const option longOptions[] = {{"help", no_argument, nullptr, 'h'},
                                  {"version", no_argument, nullptr, kVersion},
                                  {"fullscreen", no_argument, nullptr, kFullscreen},
                                  {"debug", no_argument, nullptr, kDebug},
                                  {"no-video", no_argument, nullptr, kNoVideo},
                                  {"data-dir", required_argument, nullptr, kDataDir},
                                  {"cloud", required_argument, nullptr, kCloud},
                                  {"seed", required_argument, nullptr, kSeed},
                                  {"window", required_argument, nullptr, kWindow},
                                  {"start-rotations", required_argument, nullptr, kStartRotations},
                                  {}};
    // getopt_long wants a C argument vector it may reorder: a copy of the arguments.
    std::vector<std::string> copies(args);
    std::string name = "veltrane";
    std::vector<char*> argv{name.data()};
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    const int argc = static_cast<int>(argv.size()) - 1;
    opterr = 0;
    optind = 0;  // a fresh scan on every call
    for (int c; (c = getopt_long(argc, argv.data(), ":h", longOptions, nullptr)) != -1;) {
        const std::string v = optarg ? optarg : "";
        switch (c) {
            case 'h': o.help = true; break;
            case kVersion: o.version = true; break;
            case kFullscreen: o.fullscreen = true; break;
            case kDebug: o.debug = true; break;
            case kNoVideo: o.noVideo = true; break;
            case kDataDir:
                if (v.empty()) {
                    r.error = "--data-dir needs a folder";
                    return r;
                }
                o.dataDir = v;
                break;
            case kCloud:
                if (std::string why = checkAddress ? checkAddress(v) : std::string(); !why.empty()) {
                    r.error = "--cloud needs the online service's address (" + why + "), not \"" + v + "\"";
                    return r;
                }
                o.cloud = v;
                break;
            case kSeed:
                o.seed = ParseSeed(v);
                if (!o.seed) {
                    r.error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
                    return r;
                }
                break;
            case kStartRotations:
                if (!ParseRotations(v, o.startRotations)) {
                    r.error = "--start-rotations needs a whole number from 0 to " +
                              std::to_string(RotationAllowance::kMaxStartingRotations) + ", not \"" + v + "\"";
                    return r;
                }
                break;
            case kWindow:
                if (!ParseWindow(v, o.windowWidth, o.windowHeight)) {
                    r.error =
                        "--window needs WIDTHxHEIGHT in pixels (100 to 10000 each), e.g. 540x960, not \"" + v + "\"";
                    return r;
                }
                o.windowGiven = true;
                break;
            case ':': r.error = std::string(argv[optind - 1]) + " needs a value"; return r;
            default: r.error = "unknown argument \"" + std::string(argv[optind - 1]) + "\""; return r;
        }
    }
    if (optind < argc) r.error = "unknown argument \"" + std::string(argv[optind]) + "\"";
    return r;
}

std::string UsageText() {
    return "usage: veltrane [--data-dir DIR] [--cloud URL] [--seed N] [--window WxH] [--fullscreen] [--debug]\n"
           "                [--no-video] [--start-rotations N] [--help] [--version]\n"
           "  --data-dir DIR  folder of saved games, the player's record, settings and the log\n"
           "  --cloud URL     the online service (https, or http on this machine); default: the\n"
           "                  \"cloud\" line of cloud.conf in the data folder, else play offline\n"
           "  --seed N        seed of the run's random source (default: from the clock)\n"
           "  --window WxH    window size in pixels, e.g. 540x960 (default: as it was last time)\n"
           "  --fullscreen    start full screen (F11 toggles)\n"
           "  --debug         show the developers' test controls\n"
           "  --no-video      no rewarded video is ever available\n"
           "  --start-rotations N  rotations the game starts with (default 3)\n"
           "  --version       print the version and exit\n"
           "  -h, --help      print this text and exit\n"
           "An option's value follows it as the next word or after \"=\" (--seed 7, --seed=7).\n";
}

}  // namespace veltrane
