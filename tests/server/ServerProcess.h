#pragma once
// Test support: the real veltrane-server binary on a free loopback port, a minimal HTTP/1.1
// client over a plain socket, and a throwaway PostgreSQL cluster for the shared store.
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vstest {

using Json = nlohmann::json;

struct Reply {
    int status = 0;
    std::map<std::string, std::string> headers;  // lower-case names
    std::string body;
    Json json() const { return Json::parse(body, nullptr, false); }
};

/// A TCP connection to 127.0.0.1:port (-1 when refused).
int ConnectLoopback(std::uint16_t port);

/// One keep-alive connection to 127.0.0.1:port.
class HttpClient {
public:
    explicit HttpClient(std::uint16_t port);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// Sends a request and reads the answer; status 0 when the connection failed or closed.
    Reply Send(const std::string& method, const std::string& target, const std::string& body = "",
               const std::map<std::string, std::string>& headers = {});
    /// Sends raw bytes and reads whatever answer comes (status 0 when none).
    Reply SendRaw(const std::string& bytes);
    bool Connected() const { return fd >= 0; }

private:
    bool Connect();
    Reply ReadReply();
    std::uint16_t port;
    int fd = -1;
    std::string pending;
};

/// A temporary folder removed with everything in it.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& Path() const { return path; }

private:
    std::string path;
};

/// The store a test suite runs against: SQLite in the data folder, or a fresh PostgreSQL database.
/// VELTRANE_TEST_STORE=postgres selects PostgreSQL for the whole run.
std::string TestDatabaseUrl(const std::string& dataDir);
bool UsingPostgres();
/// A fresh database on the test process's own PostgreSQL cluster (started on first use).
std::string NewPostgresDatabase();
/// Runs one of the cluster's own client programs ("pg_dump", "pg_restore") to its end.
int RunPostgresTool(std::vector<std::string> args);

class ServerProcess {
public:
    /// Starts the server with extra arguments; the data folder is the given one or a fresh one.
    explicit ServerProcess(std::vector<std::string> extraArgs = {}, std::string dataDir = "");
    ~ServerProcess();

    std::uint16_t Port() const { return port; }
    const std::string& DataDir() const { return dataDir; }
    const std::string& Database() const { return database; }
    pid_t Pid() const { return pid; }
    bool Running() const { return pid > 0; }
    /// Sends a signal; Wait reaps the process and gives its exit status (-signal when killed).
    void Signal(int signal);
    int Wait();
    std::string Stderr() const;

    /// The token secret the server made (for minting expired or foreign tokens).
    std::string TokenSecret() const;

private:
    std::optional<TempDir> ownDir;
    std::string dataDir;
    std::string database;
    pid_t pid = -1;
    std::uint16_t port = 0;
};

/// Runs the server binary with arguments to its end; returns the exit status and the output,
/// and the most memory the process held (its peak resident set, in KiB).
int RunServerCommand(const std::vector<std::string>& args, std::string* out = nullptr, std::string* err = nullptr,
                     long* peakKib = nullptr);

std::string ServerBinary();

}  // namespace vstest
