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
    std::string dataDir = ".";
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
    /// Boards whose entries must carry a replay that reaches their score ("none": no board).
    /// Every board: the game sends a replay with each best; fewer only by the operator's choice.
    std::vector<std::string> verifyBoards = {"leaderBoardEasyNew", "leaderBoardNormalNew", "leaderBoardHardNew",
                                             "leaderBoardDaily"};
    std::size_t verifyMaxReplayBytes = 608369;  ///< the largest replay file the game writes
    unsigned verifyTimeoutMs = 30000;           ///< a replay is played (and waited for) at most this long
    unsigned verifyMaxMoves = 100000;           ///< the most moves a replay file holds
    unsigned verifyThreads = 2;                 ///< replays checked at once, off the request threads
    std::size_t verifyQueue = 64;               ///< verified writes waiting beyond these get a 503
    std::string verifyProgram;                  ///< the replay checker; empty: this binary's "check-replay"
    std::size_t maxAnswerBytes = 8u << 20;      ///< the largest answer one read builds
    bool verifyUnboundReplays = false;          ///< take replays that do not say whose game they are
    unsigned verifyMaxStartRotations = 30;      ///< rotations a replay may claim at its game's start
    unsigned verifyMaxVideosPerMinute = 2;      ///< videos a replay may claim per minute of play
};

/// Reads a config file of "key = value" lines ('#' comments); false with a reason on a bad line.
bool LoadConfigFile(const std::string& file, ServerConfig& config, std::string& error);
/// Applies one setting by its config-file name (also used for the command line).
bool ApplySetting(const std::string& key, const std::string& value, ServerConfig& config, std::string& error);

}  // namespace vs
