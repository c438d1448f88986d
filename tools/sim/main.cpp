// veltrane-sim: plays the real game headlessly on a simulated clock.
//   veltrane-sim run SCRIPT.json [--data-dir DIR] [--seed N]
//   veltrane-sim autoplay --difficulty D --games N --strategy random|greedy [--data-dir DIR] [--seed N]
#include <chrono>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/flow/GameController.h"
#include "profile/User.h"
#include "runtime/Log.h"
#include "tools/sim/SimGame.h"
#include "tools/sim/SimScript.h"

namespace {

using namespace veltrane;
using Json = nlohmann::ordered_json;

constexpr int kBadInput = 2;

constexpr const char* kUsage =
    "usage: veltrane-sim run SCRIPT.json [--data-dir DIR] [--seed N]\n"
    "       veltrane-sim autoplay --difficulty Easy|Normal|Hard --games N --strategy random|greedy\n"
    "                             [--data-dir DIR] [--seed N]\n"
    "       veltrane-sim --help\n";

int Usage(const std::string& problem) {
    std::cerr << "veltrane-sim: " << problem << "\n" << kUsage;
    return kBadInput;
}

std::optional<long long> ParseNumber(const std::string& text) {
    try {
        size_t used = 0;
        const long long v = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::string error;
};

Args ParseArgs(int argc, char** argv) {
    Args a;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg.rfind("--", 0) == 0) {
            if (i + 1 >= argc) {
                a.error = "option " + arg + " needs a value";
                return a;
            }
            a.options[arg.substr(2)] = argv[++i];
        } else {
            a.positional.push_back(arg);
        }
    }
    return a;
}

// Errors of the game (a damaged saved game, a failed write) go to standard error; the rest
// of the game's log stays quiet so that standard output is only the JSON lines.
void QuietLog() {
    rt::Log::SetQuiet(true);
    rt::Log::SetSink([](bool isError, std::string_view line) {
        if (isError) std::cerr << line << '\n';
    });
}

int Run(const std::string& path, const sim::SimOptions& options) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "veltrane-sim: cannot read " << path << '\n';
        return kBadInput;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = sim::ParseSimScript(text.str());
    if (!parsed.script) {
        std::cerr << "veltrane-sim: bad script " << path << ": " << parsed.error << '\n';
        return kBadInput;
    }
    const sim::SimScript& script = *parsed.script;
    sim::SimGame game(options, script.difficulty);
    game.Open();
    game.Apply(script);
    for (size_t i = 0; i < script.moves.size(); ++i) {
        const auto result = game.Play(script.moves[i]);
        std::cout << game.StateLine(static_cast<int>(i), result.valid, result.seconds).dump() << '\n';
    }
    game.FinishGameOver();
    return 0;
}

int Autoplay(const Args& args, const sim::SimOptions& options) {
    auto get = [&](const char* key) -> std::optional<std::string> {
        auto it = args.options.find(key);
        return it == args.options.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    auto difficulty = ParseDifficulty(get("difficulty").value_or("Easy"));
    if (!difficulty) return Usage("unknown difficulty " + *get("difficulty"));
    auto games = ParseNumber(get("games").value_or("1"));
    if (!games || *games < 1 || *games > 1000000) return Usage("--games must be a number from 1 to 1000000");
    const std::string strategy = get("strategy").value_or("greedy");
    if (strategy != "random" && strategy != "greedy") return Usage("--strategy must be random or greedy");

    sim::SimGame game(options, *difficulty);
    rt::Random& pick = game.World()->Rand();
    long long totalMoves = 0, totalScore = 0, bestGame = 0;
    double simulated = 0;
    const auto started = std::chrono::steady_clock::now();
    for (long long g = 0; g < *games; ++g) {
        game.Open();
        const User before = *game.Controller().LocalUser();
        long long moves = 0;
        double seconds = 0;
        while (!game.Over() && moves < 100000) {
            auto choices = game.ValidMoves(false);
            if (choices.empty()) break;
            size_t chosen = static_cast<size_t>(pick.Range(0, static_cast<int>(choices.size())));
            if (strategy == "greedy") chosen = static_cast<size_t>(game.ChooseGreedy(choices, pick));
            const auto result = game.Play(choices[chosen]);
            if (!result.valid) break;
            ++moves;
            seconds += result.seconds;
        }
        game.FinishGameOver();
        const User& after = *game.Controller().LocalUser();
        Json earned = Json::array();
        auto it = after.achievements.find(*difficulty);
        if (it != after.achievements.end())
            for (int a : it->second)
                if (!before.HasAchievement(*difficulty, a)) earned.push_back(a);
        const int score = game.Controller().totalScore;
        Json line = Json::object();
        line["game"] = g;
        line["moves"] = moves;
        line["score"] = score;
        line["best"] = game.Controller().BestScore();
        line["newAchievements"] = std::move(earned);
        line["seconds"] = seconds;
        std::cout << line.dump() << '\n';
        totalMoves += moves;
        totalScore += score;
        bestGame = std::max<long long>(bestGame, score);
        simulated += seconds;
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const User& user = *game.Controller().LocalUser();
    Json total = Json::object();
    total["games"] = *games;
    total["difficulty"] = DifficultyName(*difficulty);
    total["strategy"] = strategy;
    total["moves"] = totalMoves;
    total["meanScore"] = static_cast<double>(totalScore) / static_cast<double>(*games);
    total["maxScore"] = bestGame;
    auto it = user.achievements.find(*difficulty);
    total["achievements"] = it == user.achievements.end() ? Json::array() : Json(it->second);
    total["simulatedSeconds"] = simulated;
    total["wallSeconds"] = wall;
    total["movesPerSecond"] = wall > 0 ? static_cast<double>(totalMoves) / wall : 0.0;
    std::cout << total.dump() << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
        std::cout << kUsage;
        return 0;
    }
    Args args = ParseArgs(argc, argv);
    if (!args.error.empty()) return Usage(args.error);
    for (const auto& [name, value] : args.options)
        if (name != "data-dir" && name != "seed" && name != "difficulty" && name != "games" && name != "strategy")
            return Usage("unknown option --" + name);
    if (args.positional.empty()) return Usage("no command");
    sim::SimOptions options;
    if (auto it = args.options.find("data-dir"); it != args.options.end()) options.dataDir = it->second;
    if (auto it = args.options.find("seed"); it != args.options.end()) {
        auto seed = ParseNumber(it->second);
        if (!seed || *seed < 0) return Usage("--seed must be a non-negative number");
        options.seed = static_cast<uint64_t>(*seed);
    }
    QuietLog();
    const std::string& command = args.positional[0];
    if (command == "run") {
        if (args.positional.size() != 2) return Usage("run needs exactly one script");
        return Run(args.positional[1], options);
    }
    if (command == "autoplay") return Autoplay(args, options);
    return Usage("unknown command " + command);
}
