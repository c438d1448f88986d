#include "server/ServerSetup.h"

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "server/DefaultRules.h"
#include "server/accounts/Crypto.h"

namespace vs {

static std::string Join(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

std::string DefaultDataDir(std::string& error) {
    auto env = [](const char* name) {
        const char* v = std::getenv(name);
        return std::string(v ? v : "");
    };
    std::string state = env("STATE_DIRECTORY");
    if (!state.empty()) return state.substr(0, state.find(':'));  // the first of the unit's folders
    std::string xdg = env("XDG_STATE_HOME");
    if (!xdg.empty() && xdg[0] == '/') return Join(xdg, "veltrane-server");
    std::string home = env("HOME");
    if (!home.empty() && home[0] == '/') return Join(Join(home, ".local/state"), "veltrane-server");
    error = "no data folder: give --data-dir (neither STATE_DIRECTORY, XDG_STATE_HOME nor HOME is set)";
    return "";
}

bool MakeDataDir(const ServerConfig& config, std::string& error) {
    std::error_code ec;
    if (std::filesystem::is_directory(config.dataDir, ec)) return true;
    // Parents as the user's umask makes them; the folder itself for this user alone.
    std::filesystem::path dir(config.dataDir);
    if (dir.has_parent_path()) std::filesystem::create_directories(dir.parent_path(), ec);
    if (::mkdir(config.dataDir.c_str(), 0700) != 0 && errno != EEXIST) {
        error = "cannot create the data folder " + config.dataDir + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

std::string DatabaseSetting(const ServerConfig& config) {
    // With dataDir "/srv" and no database set, this gives "sqlite:/srv/veltrane.db".
    return config.database.empty() ? "sqlite:" + Join(config.dataDir, "veltrane.db") : config.database;
}

/// A whole small file; none with errno telling why (ENOENT: there is none).
static std::optional<std::string> ReadSmallFile(const std::string& file) {
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int why = errno;
            ::close(fd);
            errno = why;
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return text;
}

std::optional<Rules> LoadRules(const ServerConfig& config, std::string& error) {
    // The shipped rules serve only when no file is named; a named file that cannot be read is an
    // error, not a reason to fall back.
    std::string text = DefaultRulesText();
    if (!config.rulesFile.empty()) {
        auto file = ReadSmallFile(config.rulesFile);
        if (!file) {
            error = "cannot read rules file " + config.rulesFile;
            return std::nullopt;
        }
        text = *file;
    }
    std::string why;
    auto rules = Rules::Parse(text, why);
    if (!rules)
        error = "bad rules" + (config.rulesFile.empty() ? std::string() : " in " + config.rulesFile) + ": " + why;
    return rules;
}

// Drops the line end that LoadTokenSecret writes after the secret, and trailing spaces; leading
// and inner whitespace stays part of it.
static std::string TrimSecret(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r' || s.back() == ' ')) s.pop_back();
    return s;
}

static constexpr std::size_t kMinTokenSecretLength = 32;

/// A secret read back is checked every time: a server never signs with a short or empty key.
static std::optional<std::string> CheckedSecret(const std::string& file, const std::string& text, std::string& error) {
    std::string secret = TrimSecret(text);
    if (secret.size() >= kMinTokenSecretLength) return secret;
    if (secret.empty())
        error = "the token secret file " + file +
                " is empty (left by a start that could not write it?): remove it to make a new secret, or put "
                "back the one from your backup so that players stay signed in";
    else
        error =
            "the token secret in " + file + " is shorter than " + std::to_string(kMinTokenSecretLength) + " characters";
    return std::nullopt;
}

static bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

/// Publishes a fresh secret as a whole: written and synced under a temporary name, then linked
/// into place. link() never replaces a file, so of two first starts exactly one secret wins and
/// the other process reads that one, complete. Empty when another start won.
static std::optional<std::string> CreateSecretFile(const std::string& file, std::string& error) {
    std::string secret = Base64UrlEncode(RandomBytes(48));
    std::filesystem::path target(file);
    std::string temp = (target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string();
    int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create token secret file " + file + ": " + std::strerror(errno);
        return std::nullopt;
    }
    ::fchmod(fd, 0600);
    bool written = WriteAll(fd, secret + "\n") && ::fsync(fd) == 0;
    int writeErrno = errno;
    ::close(fd);
    if (!written) {
        ::unlink(temp.c_str());
        error = "cannot write token secret file " + file + ": " + std::strerror(writeErrno);
        return std::nullopt;
    }
    int linked = ::link(temp.c_str(), file.c_str());
    int linkErrno = errno;
    ::unlink(temp.c_str());
    if (linked != 0) {
        if (linkErrno == EEXIST) return std::string();
        error = "cannot create token secret file " + file + ": " + std::strerror(linkErrno);
        return std::nullopt;
    }
    // The new name must survive a crash as well as the contents.
    int dir = ::open(target.parent_path().empty() ? "." : target.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return secret;
}

std::optional<std::string> LoadTokenSecret(const ServerConfig& config, std::string& error) {
    std::string file = config.tokenSecretFile.empty() ? Join(config.dataDir, "token-secret") : config.tokenSecretFile;
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (auto text = ReadSmallFile(file)) return CheckedSecret(file, *text, error);
        if (errno != ENOENT || !config.tokenSecretFile.empty()) {
            error = "cannot read token secret file " + file + ": " + std::strerror(errno);
            return std::nullopt;
        }
        // First start: a fresh secret only this user can read.
        auto made = CreateSecretFile(file, error);
        if (!made) return std::nullopt;
        if (!made->empty()) return made;
        // Another start published its secret first: read that one.
    }
    error = "cannot read token secret file " + file;
    return std::nullopt;
}

StoreOptions StoreOptionsOf(const ServerConfig& config) {
    StoreOptions options;
    options.fullSync = config.fullSync;
    options.connectTimeoutS = config.databaseConnectTimeoutS;
    options.statementTimeoutMs = config.databaseStatementTimeoutMs;
    return options;
}

std::unique_ptr<ServerContext> MakeContext(const ServerConfig& config, std::string& error) {
    if ((config.database.empty() || config.tokenSecretFile.empty()) && !MakeDataDir(config, error)) return nullptr;
    auto rules = LoadRules(config, error);
    if (!rules) return nullptr;
    auto secret = LoadTokenSecret(config, error);
    if (!secret) return nullptr;
    std::string admin;
    if (!config.adminSecretFile.empty()) {
        auto text = ReadSmallFile(config.adminSecretFile);
        if (!text || TrimSecret(*text).size() < 16) {
            error = "cannot read an admin secret of at least 16 characters from " + config.adminSecretFile;
            return nullptr;
        }
        admin = TrimSecret(*text);
    }
    auto store = OpenStore(DatabaseSetting(config), StoreOptionsOf(config), error);
    if (!store) return nullptr;
    try {
        store->UseIndexes(rules->Indexes());
    } catch (const StoreError& e) {
        error = e.what();
        return nullptr;
    }
    return std::make_unique<ServerContext>(config, std::move(store), std::move(*rules), std::move(*secret),
                                           std::move(admin));
}

}  // namespace vs
