#include "server/service/ServerConfig.h"

#include <fstream>
#include <iostream>
#include <sstream>

#include "server/verify/ScoreBoards.h"

namespace vs {

// Carriage returns count as blanks, so a file with CRLF line ends reads the same as one with LF.
// Text of blanks alone gives an empty string.
static std::string Trim(const std::string& s) {
    std::size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos) return "";
    std::size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

static bool ParseUnsigned(const std::string& value, std::uint64_t max, std::uint64_t& out) {
    // Twelve digits stay far below the 64-bit limit, so the sum below cannot overflow before it is
    // compared with max. Leading zeros count towards the twelve. Signs, blanks and fractions fail
    // in the loop, and out is set only on success.
    if (value.empty() || value.size() > 12) return false;
    std::uint64_t v = 0;
    for (char c : value) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v > max) return false;
    out = v;
    return true;
}

// Blank items are dropped: "a, ,b," gives a and b, and an empty value gives an empty list.
static std::vector<std::string> SplitList(const std::string& value) {
    std::vector<std::string> out;
    std::stringstream in(value);
    std::string item;
    while (std::getline(in, item, ',')) {
        item = Trim(item);
        if (!item.empty()) out.push_back(item);
    }
    return out;
}

static bool ParseListen(const std::string& value, ServerConfig& config) {
    // The last colon splits off the port, since an IPv6 address holds colons itself: "[::1]:8765"
    // gives host "::1" and port 8765. The config changes only once both parts have passed, and
    // port 0 is accepted.
    std::size_t colon = value.rfind(':');
    if (colon == std::string::npos) return false;
    std::string host = value.substr(0, colon);
    if (host.size() >= 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    std::uint64_t port;
    if (host.empty() || !ParseUnsigned(value.substr(colon + 1), 65535, port)) return false;
    config.listenHost = host;
    config.listenPort = static_cast<std::uint16_t>(port);
    return true;
}

bool ApplySetting(const std::string& key, const std::string& value, ServerConfig& config, std::string& error) {
    std::uint64_t n = 0;
    auto number = [&](std::uint64_t min, std::uint64_t max) {
        if (ParseUnsigned(value, max, n) && n >= min) return true;
        error = key + ": expected a whole number from " + std::to_string(min) + " to " + std::to_string(max);
        return false;
    };
    auto boolean = [&](bool& out) {
        if (value == "true" || value == "on" || value == "1")
            out = true;
        else if (value == "false" || value == "off" || value == "0")
            out = false;
        else {
            error = key + ": expected true or false";
            return false;
        }
        return true;
    };
    if (key == "listen") {
        if (!ParseListen(value, config)) {
            error = "listen: expected ADDRESS:PORT";
            return false;
        }
    } else if (key == "data_dir")
        config.dataDir = value;
    else if (key == "database")
        config.database = value;
    else if (key == "rules")
        config.rulesFile = value;
    else if (key == "token_secret_file")
        config.tokenSecretFile = value;
    else if (key == "admin_secret_file")
        config.adminSecretFile = value;
    else if (key == "api_keys")
        config.apiKeys = SplitList(value);
    else if (key == "project_id")
        config.projectId = value;
    else if (key == "issuer")
        config.issuer = value;
    else if (key == "etag_header") {
        config.etagHeader = value;
        for (char& c : config.etagHeader) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    } else if (key == "analytics_secret")
        config.analyticsSecret = value;
    else if (key == "analytics_reserved_prefixes")
        config.analyticsReservedPrefixes = SplitList(value);
    else if (key == "threads") {
        if (!number(1, 256)) return false;
        config.threads = static_cast<unsigned>(n);
    } else if (key == "max_connections") {
        if (!number(1, 1000000)) return false;
        config.maxConnections = n;
    } else if (key == "max_body_bytes") {
        if (!number(1024, 1ULL << 30)) return false;
        config.maxBodyBytes = n;
    } else if (key == "read_timeout_ms") {
        if (!number(10, 3600000)) return false;
        config.readTimeoutMs = static_cast<unsigned>(n);
    } else if (key == "idle_timeout_ms") {
        if (!number(10, 3600000)) return false;
        config.idleTimeoutMs = static_cast<unsigned>(n);
    } else if (key == "first_byte_timeout_ms") {
        if (!number(10, 3600000)) return false;
        config.firstByteTimeoutMs = static_cast<unsigned>(n);
    } else if (key == "max_connections_per_address") {
        if (!number(1, 1000000)) return false;
        config.maxConnectionsPerAddress = n;
    } else if (key == "reserved_connection_percent") {
        if (!number(0, 90)) return false;
        config.reservedConnectionPercent = static_cast<unsigned>(n);
    } else if (key == "account_quota_bytes") {
        if (!number(0, 1ULL << 36)) return false;
        config.accountQuotaBytes = n;
    } else if (key == "max_write_leaves") {
        if (!number(0, 100000000)) return false;
        config.maxWriteLeaves = n;
    } else if (key == "max_write_bytes") {
        if (!number(0, 1ULL << 36)) return false;
        config.maxWriteBytes = n;
    } else if (key == "min_free_disk_bytes") {
        if (!number(0, 999999999999)) return false;
        config.minFreeDiskBytes = n;
    } else if (key == "full_sync") {
        return boolean(config.fullSync);
    } else if (key == "access_log") {
        return boolean(config.accessLog);
    } else if (key == "verify_boards") {
        std::vector<std::string> boards = value == "none" ? std::vector<std::string>() : SplitList(value);
        std::string why;
        if (!ScoreBoards::CheckNames(boards, why)) {
            error = key + ": " + why;
            return false;
        }
        config.verifyBoards = std::move(boards);
    } else if (key == "verify_checker") {
        // Older settings named a checker program (perhaps a sandbox around it): still read, so
        // they start, but said aloud, as replays are now checked inside the server.
        std::cerr << "veltrane-server: verify_checker is no longer used: replays are checked inside the server\n";
    } else if (key == "verify_max_replay_bytes") {
        if (!number(64, 1 << 21)) return false;
        config.verifyMaxReplayBytes = n;
    } else if (key == "verify_timeout_ms") {
        if (!number(100, 600000)) return false;
        config.verifyTimeoutMs = static_cast<unsigned>(n);
    } else if (key == "verify_max_moves") {
        if (!number(1, 1000000)) return false;
        config.verifyMaxMoves = static_cast<unsigned>(n);
    } else if (key == "verify_threads") {
        if (!number(1, 64)) return false;
        config.verifyThreads = static_cast<unsigned>(n);
    } else if (key == "verify_queue") {
        if (!number(1, 100000)) return false;
        config.verifyQueue = n;
    } else if (key == "trusted_proxies") {
        config.trustedProxies = SplitList(value);
    } else if (key == "signups_per_minute") {
        if (!number(0, 1000000)) return false;
        config.signUpsPerMinute = static_cast<double>(n);
    } else if (key == "signup_burst") {
        if (!number(1, 1000000)) return false;
        config.signUpBurst = static_cast<unsigned>(n);
    } else if (key == "writes_per_second") {
        if (!number(0, 1000000)) return false;
        config.writesPerSecond = static_cast<double>(n);
    } else if (key == "write_burst") {
        if (!number(1, 1000000)) return false;
        config.writeBurst = static_cast<unsigned>(n);
    } else if (key == "analytics_events_per_day") {
        if (!number(0, 1000000000)) return false;
        config.analyticsEventsPerDay = n;
    } else if (key == "analytics_events_per_client") {
        if (!number(0, 1000000000)) return false;
        config.analyticsEventsPerClient = n;
    } else if (key == "database_connect_timeout_s") {
        if (!number(1, 3600)) return false;
        config.databaseConnectTimeoutS = static_cast<unsigned>(n);
    } else if (key == "database_statement_timeout_ms") {
        if (!number(0, 3600000)) return false;
        config.databaseStatementTimeoutMs = static_cast<unsigned>(n);
    } else if (key == "max_answer_bytes") {
        if (!number(1024, std::uint64_t(1) << 30)) return false;
        config.maxAnswerBytes = n;
    } else if (key == "rank_summary_ms") {
        if (!number(0, 3600000)) return false;
        config.rankSummaryMs = static_cast<unsigned>(n);
    } else if (key == "verify_unbound_replays") {
        return boolean(config.verifyUnboundReplays);
    } else if (key == "verify_max_start_rotations") {
        if (!number(0, 100000)) return false;
        config.verifyMaxStartRotations = static_cast<unsigned>(n);
    } else if (key == "verify_max_videos_per_minute") {
        if (!number(0, 60)) return false;
        config.verifyMaxVideosPerMinute = static_cast<unsigned>(n);
    } else {
        error = "unknown setting '" + key + "'";
        return false;
    }
    return true;
}

bool LoadConfigFile(const std::string& file, ServerConfig& config, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read config file " + file;
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string text = Trim(line);
        if (text.empty() || text[0] == '#') continue;
        // Only the first '=' splits, so a value may hold more of them, as a database URL with
        // parameters does.
        std::size_t eq = text.find('=');
        if (eq == std::string::npos) {
            error = file + ":" + std::to_string(number) + ": expected key = value";
            return false;
        }
        std::string why;
        if (!ApplySetting(Trim(text.substr(0, eq)), Trim(text.substr(eq + 1)), config, why)) {
            error = file + ":" + std::to_string(number) + ": " + why;
            return false;
        }
    }
    return true;
}

}  // namespace vs
