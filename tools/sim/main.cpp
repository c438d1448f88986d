// veltrane-sim: plays the real game headlessly on a simulated clock.
//   veltrane-sim run SCRIPT.json [--data-dir DIR] [--seed N]
//   veltrane-sim autoplay --difficulty D --games N --strategy random|greedy|coach [--data-dir DIR] [--seed N]
//   veltrane-sim run|autoplay --no-scene ... plays the rules model alone, writing nothing
//   veltrane-sim replay FILE
// --every-frame steps every frame of 1/60 s instead of skipping the frames in which nothing happens.
#include <getopt.h>

#include <chrono>
#include <climits>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/coach/Coach.h"
#include "core/flow/GameController.h"
#include "core/replay/ReplayFiles.h"
#include "core/rules/GameState.h"
#include "profile/User.h"
#include "runtime/DataFolder.h"
#include "runtime/FolderLock.h"
#include "runtime/Log.h"
#include "runtime/SafeFile.h"
#include "tools/sim/ModelPlayer.h"
#include "tools/sim/ModelScript.h"
#include "tools/sim/ReplayCheck.h"
#include "tools/sim/SimGame.h"
#include "tools/sim/SimScript.h"

namespace {

using namespace veltrane;
using Json = nlohmann::ordered_json;

// Exit code for wrong arguments and for a script that cannot be read or parsed; a replay that
// fails its check gives kRefused instead.
constexpr int kBadInput = 2;

constexpr const char* kUsage =
    "usage: veltrane-sim run SCRIPT.json [--data-dir DIR] [--seed N] [--every-frame]\n"
    "       veltrane-sim run SCRIPT.json --no-scene [--seed N]\n"
    "       veltrane-sim autoplay --difficulty Easy|Normal|Hard --games N --strategy random|greedy|coach\n"
    "                             [--data-dir DIR] [--seed N] [--trace] [--every-frame]\n"
    "       veltrane-sim autoplay --no-scene --difficulty D --games N --strategy S [--seed N]\n"
    "       veltrane-sim replay FILE.replay\n"
    "       veltrane-sim --help | --version\n"
    "An option's value follows it as the next word or after \"=\" (--seed 7, --seed=7).\n"
    "replay plays a recorded game with the rules and prints its final score and board as one JSON\n"
    "line; a damaged file, an impossible move or a score other than the file's exits with 1.\n"
    "--trace prints the state after every saved move (for the crash suite).\n"
    "--every-frame steps every frame of 1/60 s instead of skipping the empty ones.\n"
    "--no-scene plays the rules alone, without the game screen: nothing is saved or recorded, the\n"
    "achievements and the best are those of this run, no time passes, and the deal comes from --seed.\n";

// Returns the exit code, so that callers can report a problem and leave in one statement.
int Usage(const std::string& problem) {
    std::cerr << "veltrane-sim: " << problem << "\n" << kUsage;
    return kBadInput;
}

// The whole text must be a number: for "12x" only 2 of 3 characters are used, so it is refused.
// Empty or too large input makes stoll throw, which also gives nullopt. Negative numbers pass, so
// callers check the range themselves.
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

// Options are keyed without their dashes, and flags hold an empty string, so their presence is
// what counts. The first positional argument is the command.
struct Args {
    std::vector<std::string> positional;
    std::map<std::string, std::string> options;
    std::string error;
};

Args ParseArgs(int argc, char** argv) {
    Args a;
    // Each option is stored under its long name; the flags with an empty value.
    const option options[] = {{"help", no_argument, nullptr, 'h'},
                              {"version", no_argument, nullptr, 0},
                              {"trace", no_argument, nullptr, 0},
                              {"every-frame", no_argument, nullptr, 0},
                              {"no-scene", no_argument, nullptr, 0},
                              {"data-dir", required_argument, nullptr, 0},
                              {"seed", required_argument, nullptr, 0},
                              {"difficulty", required_argument, nullptr, 0},
                              {"games", required_argument, nullptr, 0},
                              {"strategy", required_argument, nullptr, 0},
                              {}};
    opterr = 0;
    int index = 0;
    for (int c; (c = getopt_long(argc, argv, ":h", options, &index)) != -1;) {
        if (c == 'h') {
            a.options["help"] = "";
        } else if (c == 0) {
            a.options[options[index].name] = optarg ? optarg : "";
        } else if (c == ':') {
            a.error = std::string("option ") + argv[optind - 1] + " needs a value";
            return a;
        } else {
            a.error = std::string("unknown option ") + argv[optind - 1];
            return a;
        }
    }
    a.positional.assign(argv + optind, argv + argc);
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

int Run(const std::string& path, const sim::SimOptions& options, bool withoutScene) {
    // A script is a regular file of a sane size (a pipe or a device would never end).
    auto text = rt::safefile::ReadRegular(path, sim::kMaxScriptBytes, true);
    if (!text) {
        std::cerr << "veltrane-sim: cannot read " << path << ": " << text.error << '\n';
        return kBadInput;
    }
    auto parsed = sim::ParseSimScript(text.bytes);
    if (!parsed.script) {
        std::cerr << "veltrane-sim: bad script " << path << ": " << parsed.error << '\n';
        return kBadInput;
    }
    const sim::SimScript& script = *parsed.script;
    if (withoutScene) {
        rules::GameState model = sim::ModelFromScript(script, options.seed);
        const int32_t best = model.score;
        rules::MoveOutcome outcome;
        for (size_t i = 0; i < script.moves.size(); ++i) {
            const sim::SimMove& m = script.moves[i];
            model.Apply({m.deck, {m.x, m.y}, m.rotation}, outcome);
            std::cout << sim::ModelStateLine(model, static_cast<int>(i), outcome, best).dump() << '\n';
        }
        return 0;
    }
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

constexpr int kRefused = 1;

// Decodes here instead of calling CheckReplayBytes, because the difficulty, day and seed printed
// below come from the replay itself. The check runs with its default options, so the game must
// have ended with the stated score. Standard output stays empty on refusal.
int CheckReplayFile(const std::string& path) {
    ReplayDecodeResult decoded = ReadReplayFile(path);
    if (!decoded) {
        std::cerr << "veltrane-sim: " << path << " is not a usable replay: " << decoded.error << '\n';
        return kRefused;
    }
    const Replay& replay = *decoded.replay;
    const sim::ReplayCheckResult result = sim::CheckReplay(replay);
    if (!result.ok) {
        std::cerr << "veltrane-sim: " << path << " does not replay: " << result.error << '\n';
        return kRefused;
    }
    Json line = Json::object();
    line["score"] = result.score;
    line["moves"] = result.movesPlayed;
    line["difficulty"] = DifficultyName(replay.difficulty);
    if (replay.daily) line["daily"] = DayKey(*replay.daily);
    line["seed"] = replay.seed;
    line["board"] = result.board;
    std::cout << line.dump() << '\n';
    return 0;
}

struct AutoplayArgs {
    Difficulty difficulty = Difficulty::Easy;
    long long games = 1;
    std::string strategy;
};

std::optional<AutoplayArgs> ReadAutoplayArgs(const Args& args, int& failed) {
    auto get = [&](const char* key) -> std::optional<std::string> {
        auto it = args.options.find(key);
        return it == args.options.end() ? std::nullopt : std::optional<std::string>(it->second);
    };
    AutoplayArgs a;
    auto difficulty = ParseDifficulty(get("difficulty").value_or("Easy"));
    if (!difficulty) return failed = Usage("unknown difficulty " + *get("difficulty")), std::nullopt;
    a.difficulty = *difficulty;
    auto games = ParseNumber(get("games").value_or("1"));
    if (!games || *games < 1 || *games > 1000000)
        return failed = Usage("--games must be a number from 1 to 1000000"), std::nullopt;
    a.games = *games;
    a.strategy = get("strategy").value_or("greedy");
    if (a.strategy != "random" && a.strategy != "greedy" && a.strategy != "coach")
        return failed = Usage("--strategy must be random, greedy or coach"), std::nullopt;
    return a;
}

// The whole run's line: what the games made and how fast they were played.
Json Totals(const AutoplayArgs& a, long long totalMoves, long long totalScore, long long bestGame, double simulated,
            std::chrono::steady_clock::time_point started, std::clock_t cpuStarted) {
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const double cpu = static_cast<double>(std::clock() - cpuStarted) / CLOCKS_PER_SEC;
    Json total = Json::object();
    total["games"] = a.games;
    total["difficulty"] = DifficultyName(a.difficulty);
    total["strategy"] = a.strategy;
    total["moves"] = totalMoves;
    total["meanScore"] = static_cast<double>(totalScore) / static_cast<double>(a.games);
    total["maxScore"] = bestGame;
    total["simulatedSeconds"] = simulated;
    total["wallSeconds"] = wall;
    total["movesPerSecond"] = wall > 0 ? static_cast<double>(totalMoves) / wall : 0.0;
    // Per second of the processor: the figure that holds on a busy machine.
    total["cpuSeconds"] = cpu;
    total["movesPerCpuSecond"] = cpu > 0 ? static_cast<double>(totalMoves) / cpu : 0.0;
    return total;
}

Json AchievementList(uint16_t bits) {
    Json list = Json::array();
    for (int run = 0; run < 16; ++run)
        if (bits & (1u << run)) list.push_back(run);
    return list;
}

// The rules model alone: no world, no files. The deck seeds come from --seed alone (the players'
// own draws come from a stream apart), so every strategy meets the same games; the achievements
// and the best carry over from game to game of the run, as a player's record would.
int AutoplayWithoutScene(const AutoplayArgs& a, uint64_t seed) {
    rt::Random deals(seed);
    rt::Random pick(seed ^ 0x9E3779B97F4A7C15ull);
    long long totalMoves = 0, totalScore = 0, bestGame = 0;
    uint16_t achievements = 0;
    std::vector<rules::Move> choices;
    rules::MoveOutcome outcome;
    coach::Coach coach;
    const auto started = std::chrono::steady_clock::now();
    const std::clock_t cpuStarted = std::clock();
    for (long long g = 0; g < a.games; ++g) {
        const auto high = static_cast<uint64_t>(deals.Range(0, INT32_MAX));
        const auto low = static_cast<uint64_t>(deals.Range(0, INT32_MAX));
        const uint64_t dealSeed = (high << 33) ^ (low << 2) ^ static_cast<uint64_t>(deals.Range(0, 4));
        rules::GameState game = rules::GameState::NewGame(a.difficulty, dealSeed);
        game.achievements = achievements;
        long long moves = 0;
        while (!game.over && moves < 100000) {
            sim::ModelMoves(game, a.strategy == "coach" && (game.rotationsLeft > 0 || game.turnsFree), choices);
            if (choices.empty()) break;
            size_t chosen = static_cast<size_t>(pick.Range(0, static_cast<int>(choices.size())));
            if (a.strategy == "greedy") chosen = static_cast<size_t>(sim::ChooseGreedy(game, choices, pick));
            if (a.strategy == "coach") chosen = static_cast<size_t>(sim::ChooseCoached(coach, game, choices));
            game.Apply(choices[chosen], outcome);
            if (!outcome.Played()) break;
            ++moves;
        }
        bestGame = std::max<long long>(bestGame, game.score);
        Json line = Json::object();
        line["game"] = g;
        line["moves"] = moves;
        line["score"] = game.score;
        line["best"] = bestGame;
        line["newAchievements"] = AchievementList(static_cast<uint16_t>(game.achievements & ~achievements));
        line["seconds"] = 0.0;
        std::cout << line.dump() << '\n';
        achievements = game.achievements;
        totalMoves += moves;
        totalScore += game.score;
    }
    Json total = Totals(a, totalMoves, totalScore, bestGame, 0, started, cpuStarted);
    total["achievements"] = AchievementList(achievements);
    std::cout << total.dump() << '\n';
    return 0;
}

int Autoplay(const Args& args, const sim::SimOptions& options) {
    int failed = 0;
    const std::optional<AutoplayArgs> a = ReadAutoplayArgs(args, failed);
    if (!a) return failed;
    const Difficulty difficulty = a->difficulty;
    const std::string& strategy = a->strategy;

    sim::SimGame game(options, difficulty);
    coach::Coach coach;
    const bool trace = args.options.count("trace") != 0;
    // One line per state the game saved, flushed at once: what a kill may not take back.
    auto traceLine = [&](long long g, int move, bool over) {
        if (!trace) return;
        game.World().Data().Settle();  // a state is told only once it is on disk
        auto line = game.StateLine(move, true, 0);
        line["game"] = g;
        line["over"] = over;
        std::cout << line.dump() << std::endl;
    };
    rt::Random& pick = game.World()->Rand();
    long long totalMoves = 0, totalScore = 0, bestGame = 0;
    double simulated = 0;
    const auto started = std::chrono::steady_clock::now();
    const std::clock_t cpuStarted = std::clock();
    for (long long g = 0; g < a->games; ++g) {
        game.Open();
        traceLine(g, -1, false);
        const User before = *game.Controller().LocalUser();
        long long moves = 0;
        double seconds = 0;
        while (!game.Over() && moves < 100000) {
            auto choices = game.ValidMoves(strategy == "coach" && game.Controller().RotationsLeft() > 0);
            if (choices.empty()) break;
            size_t chosen = static_cast<size_t>(pick.Range(0, static_cast<int>(choices.size())));
            if (strategy == "greedy") chosen = static_cast<size_t>(game.ChooseGreedy(choices, pick));
            if (strategy == "coach") {
                const coach::CoachPlan plan = coach.Advise(game.Model());
                if (!plan.found) break;
                chosen = choices.size();
                for (size_t i = 0; i < choices.size(); ++i)
                    if (choices[i].deck == plan.First().slot && choices[i].x == plan.First().anchor.x &&
                        choices[i].y == plan.First().anchor.y && choices[i].rotation == plan.First().turns)
                        chosen = i;
                if (chosen == choices.size()) break;
            }
            const auto result = game.Play(choices[chosen]);
            if (!result.valid) break;
            ++moves;
            seconds += result.seconds;
            traceLine(g, static_cast<int>(moves), game.Over());
        }
        game.FinishGameOver();
        const User& after = *game.Controller().LocalUser();
        Json earned = Json::array();
        auto it = after.achievements.find(difficulty);
        if (it != after.achievements.end())
            for (int run : it->second)
                if (!before.HasAchievement(difficulty, run)) earned.push_back(run);
        const int score = game.Controller().TotalScore();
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
    const User& user = *game.Controller().LocalUser();
    Json total = Totals(*a, totalMoves, totalScore, bestGame, simulated, started, cpuStarted);
    auto it = user.achievements.find(difficulty);
    total["achievements"] = it == user.achievements.end() ? Json::array() : Json(it->second);
    std::cout << total.dump() << '\n';
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Args args = ParseArgs(argc, argv);
    if (!args.error.empty()) return Usage(args.error);
    if (args.options.count("help")) {
        std::cout << kUsage;
        return 0;
    }
    if (args.options.count("version")) {
        std::cout << "veltrane-sim " << VELTRANE_VERSION_TEXT << '\n';
        return 0;
    }
    if (args.positional.empty()) return Usage("no command");
    const std::string& command = args.positional[0];
    if (command == "run")
        for (const char* only : {"difficulty", "games", "strategy", "trace"})
            if (args.options.count(only)) return Usage(std::string("run takes no --") + only);
    if (args.options.count("no-scene") && command == "run") {
        for (const char* only : {"data-dir", "every-frame"})
            if (args.options.count(only)) return Usage(std::string("run --no-scene takes no --") + only);
    } else if (args.options.count("no-scene")) {
        if (command != "autoplay") return Usage("--no-scene is for run and autoplay");
        // Without the scene nothing is saved, traced or stepped.
        for (const char* only : {"data-dir", "trace", "every-frame"})
            if (args.options.count(only)) return Usage(std::string("autoplay --no-scene takes no --") + only);
        uint64_t seed = 1;
        if (auto it = args.options.find("seed"); it != args.options.end()) {
            auto parsed = ParseNumber(it->second);
            if (!parsed || *parsed < 0) return Usage("--seed must be a non-negative number");
            seed = static_cast<uint64_t>(*parsed);
        }
        int failed = 0;
        const std::optional<AutoplayArgs> a = ReadAutoplayArgs(args, failed);
        return a ? AutoplayWithoutScene(*a, seed) : failed;
    }
    if (command == "replay") {
        if (!args.options.empty()) return Usage("replay takes no --" + args.options.begin()->first);
        if (args.positional.size() != 2) return Usage("replay needs exactly one file");
        // The verdict is the one line printed; the game's own log of the check says nothing more.
        rt::Log::SetQuiet(true);
        rt::Log::SetSink([](bool, std::string_view) {});
        return CheckReplayFile(args.positional[1]);
    }
    QuietLog();
    sim::SimOptions options;
    options.skipEmptyFrames = !args.options.count("every-frame");
    std::optional<rt::FolderLock> lock;
    if (auto it = args.options.find("data-dir"); it != args.options.end()) {
        options.dataDir = it->second;
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (!std::filesystem::is_directory(options.dataDir, ec))
            return Usage("--data-dir " + options.dataDir + " is not a folder that can be used");
        // One process per data folder, as for the game.
        std::string error;
        lock = rt::FolderLock::Acquire(options.dataDir, error);
        if (!lock) return Usage("--data-dir " + options.dataDir + ": " + error);
        rt::DataFolder(options.dataDir).RemoveStaleTemporaries();
    }
    if (auto it = args.options.find("seed"); it != args.options.end()) {
        auto seed = ParseNumber(it->second);
        if (!seed || *seed < 0) return Usage("--seed must be a non-negative number");
        options.seed = static_cast<uint64_t>(*seed);
    }
    if (command == "run") {
        if (args.positional.size() != 2) return Usage("run needs exactly one script");
        return Run(args.positional[1], options, args.options.count("no-scene") != 0);
    }
    if (command == "autoplay") return Autoplay(args, options);
    return Usage("unknown command " + command);
}
