/*
 * Builds a ServerContext from the settings in a fixed order: data folder, rules, token secret,
 * admin secret, then the store and its indexes. The folder comes first because the default token
 * secret and the default database live in it, and the rules come before the store because they
 * supply its indexes. From the rules on, the first step that fails ends the start with a null
 * context and its reason in `error`.
 */
#include "server/ServerSetup.h"

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "server/DefaultRules.h"
#include "server/accounts/Crypto.h"

namespace vs {

static std::string Join(const std::string& dir, const std::string& name) {
    return (std::filesystem::path(dir) / name).string();
}

std::string DatabaseSetting(const ServerConfig& config) {
    // With dataDir "/srv" and no database set, this gives "sqlite:/srv/veltrane.db".
    return config.database.empty() ? "sqlite:" + Join(config.dataDir, "veltrane.db") : config.database;
}

static std::optional<std::string> ReadSmallFile(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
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

std::optional<std::string> LoadTokenSecret(const ServerConfig& config, std::string& error) {
    std::string file = config.tokenSecretFile.empty() ? Join(config.dataDir, "token-secret") : config.tokenSecretFile;
    if (auto text = ReadSmallFile(file)) {
        std::string secret = TrimSecret(*text);
        // Measured after trimming, so trailing blanks do not count towards the 32.
        if (secret.size() < 32) {
            error = "the token secret in " + file + " is shorter than 32 characters";
            return std::nullopt;
        }
        return secret;
    }
    // A secret is created only at the default path; a mistyped setting must not quietly start the
    // server with a new one.
    if (!config.tokenSecretFile.empty()) {
        error = "cannot read token secret file " + file;
        return std::nullopt;
    }
    // First start: a fresh secret only this user can read; O_EXCL so two starts never mix secrets.
    std::string secret = Base64UrlEncode(RandomBytes(48));
    int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
        if (auto text = ReadSmallFile(file)) return TrimSecret(*text);
        error = "cannot create token secret file " + file;
        return std::nullopt;
    }
    std::string line = secret + "\n";
    // A short write counts as failure, and fsync comes before the secret is handed out, so the
    // server does not run on one that never reached the disk.
    bool ok = ::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size()) && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        error = "cannot write token secret file " + file;
        return std::nullopt;
    }
    return secret;
}

std::unique_ptr<ServerContext> MakeContext(const ServerConfig& config, std::string& error) {
    std::error_code ec;
    // The error_code form does not throw; a folder that could not be made shows up once a file in
    // it cannot be created.
    std::filesystem::create_directories(config.dataDir, ec);
    auto rules = LoadRules(config, error);
    if (!rules) return nullptr;
    auto secret = LoadTokenSecret(config, error);
    if (!secret) return nullptr;
    std::string admin;
    // Without a configured file the admin secret stays empty; a configured one must hold at least
    // 16 characters after trimming.
    if (!config.adminSecretFile.empty()) {
        auto text = ReadSmallFile(config.adminSecretFile);
        if (!text || TrimSecret(*text).size() < 16) {
            error = "cannot read an admin secret of at least 16 characters from " + config.adminSecretFile;
            return nullptr;
        }
        admin = TrimSecret(*text);
    }
    auto store = OpenStore(DatabaseSetting(config), config.fullSync, error);
    if (!store) return nullptr;
    // UseIndexes reports by exception, turned here into the `error` string the other steps use.
    try {
        store->UseIndexes(rules->Indexes());
    } catch (const StoreError& e) {
        error = e.what();
        return nullptr;
    }
    // The rules are moved only now, after UseIndexes has read them; the store and secrets pass to
    // the context with them.
    return std::make_unique<ServerContext>(config, std::move(store), std::move(*rules), std::move(*secret),
                                           std::move(admin));
}

}  // namespace vs
