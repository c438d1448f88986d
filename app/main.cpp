// veltrane: the game in a window. See CommandLine.h for the arguments.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/CommandLine.h"
#include "app/screens/HowToScreen.h"
#include "app/screens/Screens.h"
#include "presentation/Theme.h"
#include "presentation/navigation/BackKeyButton.h"
#include "presentation/navigation/FocusNavigator.h"
#include "presentation/panels/QuitConfirmPanel.h"
#include "presentation/theme/ThemeSprites.h"
#include "profile/cloud/CloudServices.h"
#include "profile/cloud/rest/HttpClient.h"
#include "rewards/RotationAllowance.h"
#include "rewards/ads/HouseAdService.h"
#include "runtime/AssetRoot.h"
#include "runtime/DataFolder.h"
#include "runtime/FolderLock.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"
#include "runtime/sdl/SdlGame.h"
#include "runtime/sdl/SdlNotice.h"
#include "settings/DebugFlags.h"
#include "settings/PreferenceKeys.h"

namespace {

/// Why the data folder cannot hold the game's files at all; empty when it can.
std::string UnusableBecause(const std::string& dir) {
    std::error_code ec;
    if (!std::filesystem::exists(dir, ec)) return "it does not exist and cannot be made";
    if (!std::filesystem::is_directory(dir, ec)) return "it is not a folder";
    std::filesystem::directory_iterator list(dir, ec);
    if (ec) return "it cannot be read (" + ec.message() + ")";
    return {};
}

/// Whether a file can be made in the folder: a trial file tells what the permissions alone do
/// not (a read-only mount, a full disk).
bool Writable(const std::string& dir) {
    const std::string probe = dir + "/.write-check-" + std::to_string(::getpid());
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    using namespace veltrane;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const CommandLineResult parsed = ParseCommandLine(args, cloud::HttpClient::CheckUrl);
    if (!parsed.error.empty()) {
        std::fprintf(stderr, "veltrane: %s\n%s", parsed.error.c_str(), UsageText().c_str());
        return 2;
    }
    const LaunchOptions& o = parsed.options;
    if (o.help) {
        std::fputs(UsageText().c_str(), stdout);
        return 0;
    }

    rt::World world;
    if (o.version) {
        std::printf("veltrane %s\n", world.Device().appVersion.c_str());
        return 0;
    }

    const std::string dataDir = o.dataDir.empty() ? rt::DataFolder::DefaultPath() : o.dataDir;
    auto data = std::make_shared<rt::DataFolder>(dataDir);
    if (const std::string why = UnusableBecause(data->Path()); !why.empty()) {
        std::fprintf(stderr, "veltrane: cannot use the data folder %s: %s\n", data->Path().c_str(), why.c_str());
        rt::sdl::ShowNotice("Veltrane", "Veltrane cannot use its data folder:\n" + data->Path() + "\n\n(" + why +
                                            ")\n\nChoose another one with --data-dir.");
        return 2;
    }
    // A read-only folder still holds the player's games: they play on, and are told that
    // nothing of this session will be kept.
    const bool readOnly = !Writable(data->Path());
    if (readOnly) {
        std::fprintf(stderr, "veltrane: the data folder %s is read-only: nothing will be saved\n",
                     data->Path().c_str());
        rt::sdl::ShowNotice("Veltrane", "Veltrane cannot write to its data folder:\n" + data->Path() +
                                            "\n\nThe game starts, but nothing will be saved: not your games, your "
                                            "scores nor your settings.");
    }
    // One game per data folder: a second one would tear the first one's files. It says so
    // and leaves before it writes anything, not even its log.
    std::string lockError;
    bool heldElsewhere = false, planted = false;
    std::optional<rt::FolderLock> lock = rt::FolderLock::Acquire(data->Path(), lockError, &heldElsewhere, &planted);
    if (heldElsewhere) {
        rt::sdl::ShowNotice("Veltrane", "Veltrane is already running with this data folder:\n" + data->Path() +
                                            "\n\nThis copy closes; the running game keeps its files.");
        return 0;
    }
    if (planted) {
        // Unlocked, a second copy could tear the files of this one: no start without the lock.
        std::fprintf(stderr, "veltrane: the data folder cannot be locked: %s\n", lockError.c_str());
        rt::sdl::ShowNotice("Veltrane", "Veltrane cannot lock its data folder:\n" + data->Path() +
                                            "\n\nSomething other than a file stands at .lock (" + lockError +
                                            "). Remove it and start again.");
        return 1;
    }
    if (lock) data->RemoveStaleTemporaries();
    // Saves after a move are written by a thread of their own: a drop never waits on the disk.
    data->WriteBehindOn();
    rt::Log::SetFile(data->FullPath("/veltrane.log"));
    if (!lock) rt::Log::Error("The data folder is not locked (" + lockError + "); another copy could share it");
    // The terminal shows only errors; the log file in the data folder keeps every line.
    rt::Log::SetQuiet(true);
    rt::Log::SetSink([](bool isError, std::string_view line) {
        if (isError) std::fprintf(stderr, "ERROR: %.*s\n", static_cast<int>(line.size()), line.data());
    });

    const uint64_t seed =
        o.seed ? *o.seed : static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    world.Rand().Seed(seed);
    rt::Log::Info("Veltrane " + world.Device().appVersion + ", seed " + std::to_string(seed) + ", data folder " +
                  data->Path());

    if (const std::string assets = rt::AssetRoot::Find(); !assets.empty()) {
        rt::Log::Info("game data from " + assets);
    } else {
        std::string tried;
        for (const std::string& c : rt::AssetRoot::Candidates()) tried += (tried.empty() ? "" : ", ") + c;
        rt::Log::Error("the game's data folder is missing (looked in " + tried + ")");
    }

    world.SetDataFolder(data);
    world.SetPrefs(std::make_shared<rt::PreferenceStore>(data->FullPath("/preferences.json")));
    world.Device().language = rt::DeviceInfo::LanguageFromEnvironment();
    DebugFlags::Of(world).controlsEnabled = o.debug;
    ads::HouseAdService::Defaults(world).noVideo = o.noVideo;
    RotationAllowance::Of(world).startingRotations = o.startRotations;
    cloud::CloudServices::CommandLineService(world) = o.cloud;
    // The house ad shows the how-to-play video where the build made one.
    if (const std::string film = screens::HowToVideoPath(); std::filesystem::is_regular_file(film))
        ads::HouseAdService::Defaults(world).videoPath = film;
    screens::InstallGameContent(world);

    rt::sdl::SdlOptions sdl;
    sdl.windowWidth = o.windowWidth;
    sdl.windowHeight = o.windowHeight;
    sdl.windowSizeGiven = o.windowGiven;
    sdl.windowPlacementFile = data->FullPath("/window.json");
    sdl.iconSprite = "veltrane_logo";
    sdl.fullscreen = o.fullscreen;
    sdl.pauseSoundUnfocused = world.Prefs().GetInt(prefs::kPauseSoundUnfocused, 1) != 0;
    sdl.backgroundColor = Theme::Current(world).background;
    sdl.onStart = [](rt::World& w) {
        // The keyboard's focus lives across screens.
        rt::GameObject* keyboard = w.CreateObject("KeyboardFocus");
        keyboard->MarkSurvive();
        keyboard->AddComponent<FocusNavigator>();
        screens::StartGame(w);
    };
    sdl.onBack = [&world, quit = QuitConfirmPanelTemplate()] { BackKeyButton::HandleBack(world, quit); };
    const int code = rt::sdl::RunGame(world, sdl);
    data->Settle();  // the last move's save lands while the folder is still locked
    rt::Log::Info("Veltrane stopped");
    rt::Log::SetFile({});
    return code;
}
