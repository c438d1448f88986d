#include "app/CommandLine.h"

#include <charconv>

#include "profile/cloud/rest/HttpClient.h"
#include "rewards/RotationAllowance.h"

namespace veltrane {
namespace {

// std::from_chars skips no spaces and takes no sign for an unsigned type, so " 5" and "-1" give
// none. "12x" stops before the x and fails p != end; a number beyond 64 bits comes back with an
// error code.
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
        // The number is stored before its range is checked: "50x960" returns false but leaves w at
        // 50.
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
        return !s.empty() && ec == std::errc() && p == s.data() + s.size() && out >= 100 && out <= 10000;
    };
    const std::string_view all(text);
    // "540x960" splits into "540" and "960". In "540x960x2" the second side stops at the next x
    // and is refused; "540x" gives an empty one.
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

CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    LaunchOptions& o = r.options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                r.error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--debug") {
            o.debug = true;
        } else if (a == "--no-video") {
            o.noVideo = true;
        } else if (a == "--data-dir") {
            if (!value(v)) return r;
            if (v.empty()) {
                r.error = "--data-dir needs a folder";
                return r;
            }
            o.dataDir = v;
        } else if (a == "--cloud") {
            if (!value(v)) return r;
            if (std::string why = cloud::HttpClient::CheckUrl(v); !why.empty()) {
                r.error = "--cloud needs the online service's address (" + why + "), not \"" + v + "\"";
                return r;
            }
            o.cloud = v;
        } else if (a == "--seed") {
            if (!value(v)) return r;
            o.seed = ParseSeed(v);
            if (!o.seed) {
                r.error = "--seed needs a whole number from 0 to 18446744073709551615, not \"" + v + "\"";
                return r;
            }
        } else if (a == "--start-rotations") {
            if (!value(v)) return r;
            if (!ParseRotations(v, o.startRotations)) {
                r.error = "--start-rotations needs a whole number from 0 to " +
                          std::to_string(RotationAllowance::kMaxStartingRotations) + ", not \"" + v + "\"";
                return r;
            }
        } else if (a == "--window") {
            if (!value(v)) return r;
            if (!ParseWindow(v, o.windowWidth, o.windowHeight)) {
                r.error = "--window needs WIDTHxHEIGHT in pixels (100 to 10000 each), e.g. 540x960, not \"" + v + "\"";
                return r;
            }
            o.windowGiven = true;
        } else {
            r.error = "unknown argument \"" + a + "\"";
            return r;
        }
    }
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
           "  --help          print this text and exit\n";
}

}  // namespace veltrane
