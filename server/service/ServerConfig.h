#pragma once
// Settings of one server process: command line over config file over defaults.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vs {

struct ServerConfig {
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 8765;
    std::string dataDir;               ///< empty: the default data folder (never the current one)
    std::string database;              ///< empty: SQLite in the data folder; or a postgresql:// URL
    std::string rulesFile;             ///< empty: the shipped rules
    std::string tokenSecretFile;       ///< empty: "token-secret" in the data folder, made on first start
    std::string adminSecretFile;       ///< empty: no admin credential over HTTP
    std::vector<std::string> apiKeys;  ///< empty: any key is accepted
    std::string projectId = "veltrane";
    std::string issuer;  ///< empty: "veltrane-server/<projectId>"
    std::string etagHeader = "x-veltrane-etag";
    std::string analyticsSecret;  ///< empty: events are not checked for a secret
    std::vector<std::string> analyticsReservedPrefixes;
    unsigned threads = 4;
    std::size_t maxConnections = 4096;
    std::size_t maxBodyBytes = 16 * 1024 * 1024;
    std::size_t maxHeaderBytes = 16 * 1024;
    unsigned readTimeoutMs = 10000;  ///< a whole request must arrive within this
    unsigned idleTimeoutMs = 60000;  ///< a kept-alive connection may sit idle this long
    bool fullSync = true;            ///< SQLite: sync every commit to disk
    bool accessLog = true;

    // Connections one client may hold, so that a flood from one address leaves room for others.
    unsigned firstByteTimeoutMs = 5000;         ///< a new connection's first request must begin within this
    std::size_t maxConnectionsPerAddress = 64;  ///< one IPv4 address or IPv6 /64
    unsigned reservedConnectionPercent = 10;    ///< of max_connections, kept for addresses holding none

    // What one account may write and keep (0: no limit); the operator's credential is exempt.
    std::uint64_t accountQuotaBytes = 64 * 1024;           ///< under users/<uid>, paths and values as stored
    std::uint64_t maxWriteLeaves = 2000;                   ///< leaves one request may write
    std::uint64_t maxWriteBytes = 2 * 1024 * 1024;         ///< bytes one request may write
    std::uint64_t minFreeDiskBytes = 32ULL * 1024 * 1024;  ///< below this only deletes are taken (SQLite)

    /// Boards whose entries must carry a replay that reaches their score ("none": no board).
    /// Every board: the game sends a replay with each best; fewer only by the operator's choice.
    std::vector<std::string> verifyBoards = {"leaderBoardEasyNew", "leaderBoardNormalNew", "leaderBoardHardNew",
                                             "leaderBoardDaily"};
    std::size_t verifyMaxReplayBytes = 608369;  ///< the largest replay file the game writes
    unsigned verifyTimeoutMs = 30000;           ///< a replay is played (and waited for) at most this long
    unsigned verifyMaxMoves = 100000;           ///< the most moves a replay file holds
    unsigned verifyThreads = 2;                 ///< replays checked at once, off the request threads
    std::size_t verifyQueue = 64;               ///< verified writes waiting beyond these get a 503
    /// Proxies whose X-Forwarded-For names the client (exact addresses); empty: the peer is the client.
    std::vector<std::string> trustedProxies;
    double signUpsPerMinute = 60;  ///< per client address, after a burst; 0: no limit
    unsigned signUpBurst = 30;
    double writesPerSecond = 50;  ///< database writes per client address, after a burst; 0: no limit
    unsigned writeBurst = 200;
    std::size_t analyticsEventsPerDay = 1000000;  ///< events kept per UTC day, by each process
    std::size_t analyticsEventsPerClient = 5000;  ///< of those, per client address
    unsigned databaseConnectTimeoutS = 10;        ///< PostgreSQL: connecting may take this long
    unsigned databaseStatementTimeoutMs = 30000;  ///< PostgreSQL: one statement may take this long
    std::size_t maxAnswerBytes = 8u << 20;        ///< the largest answer one read builds
    unsigned rankSummaryMs = 5000;                ///< a board's score summary for ranks is made anew at most this often
    bool verifyUnboundReplays = false;            ///< take replays that do not say whose game they are
    unsigned verifyMaxStartRotations = 30;        ///< rotations a replay may claim at its game's start
    unsigned verifyMaxVideosPerMinute = 2;        ///< videos a replay may claim per minute of play
};

/// Reads a config file of "key = value" lines ('#' comments); false with a reason on a bad line.
bool LoadConfigFile(const std::string& file, ServerConfig& config, std::string& error);
/// Applies one setting by its config-file name (also used for the command line).
bool ApplySetting(const std::string& key, const std::string& value, ServerConfig& config, std::string& error);

}  // namespace vs
