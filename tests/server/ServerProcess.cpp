#include "tests/server/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <libpq-fe.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace vstest {

namespace fs = std::filesystem;

std::string ServerBinary() { return VELTRANE_SERVER_BIN; }

// ---- HTTP client

HttpClient::HttpClient(std::uint16_t p) : port(p) { Connect(); }

HttpClient::~HttpClient() {
    if (fd >= 0) close(fd);
}

int ConnectLoopback(std::uint16_t port) {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        // The descriptor is closed here on failure, so the caller owns one only when the result is
        // not -1.
        close(s);
        return -1;
    }
    return s;
}

bool HttpClient::Connect() {
    if (fd >= 0) close(fd);
    pending.clear();
    fd = ConnectLoopback(port);
    if (fd < 0) return false;
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // Generous: a sanitized server on a busy machine may take seconds over a large body.
    timeval tv{30, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    return true;
}

Reply HttpClient::Send(const std::string& method, const std::string& target, const std::string& body,
                       const std::map<std::string, std::string>& headers) {
    std::string req = method + " " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    for (const auto& [k, v] : headers) req += k + ": " + v + "\r\n";
    // An empty body still gets "Content-Length: 0" for these three methods; a GET or DELETE
    // without a body carries no length at all.
    if (!body.empty() || method == "PUT" || method == "POST" || method == "PATCH")
        req += "Content-Length: " + std::to_string(body.size()) + "\r\n";
    req += "\r\n" + body;
    return SendRaw(req);
}

Reply HttpClient::SendRaw(const std::string& bytes) {
    // A connection closed by an earlier reply is reopened here, so one client can go on sending
    // after the server hung up.
    if (fd < 0 && !Connect()) return {};
    std::size_t sent = 0;
    while (sent < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed peer into an error return; without it SIGPIPE
        // would end the test process.
        ssize_t n = send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        // A failed send still goes on to ReadReply, since the server may have answered before it
        // took the whole request.
        if (n <= 0) break;
        sent += static_cast<std::size_t>(n);
    }
    return ReadReply();
}

Reply HttpClient::ReadReply() {
    Reply r;
    // Appends one chunk to pending; false means the peer closed, an error occurred or the receive
    // timeout passed.
    auto fill = [&]() {
        char buf[65536];
        ssize_t n = recv(fd, buf, sizeof buf, 0);
        if (n <= 0) return false;
        pending.append(buf, static_cast<std::size_t>(n));
        return true;
    };
    std::size_t end;
    while ((end = pending.find("\r\n\r\n")) == std::string::npos)
        if (!fill()) {
            close(fd);
            fd = -1;
            return {};
        }
    std::istringstream head(pending.substr(0, end));
    pending.erase(0, end + 4);
    std::string line;
    std::getline(head, line);
    // In "HTTP/1.1 200 OK" the code starts at offset 9, and atoi stops at the space after 200. A
    // shorter line leaves the status at 0.
    if (line.size() > 12) r.status = std::atoi(line.c_str() + 9);
    while (std::getline(head, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        std::string name = line.substr(0, colon);
        // Names are lowered so that lookups such as "content-length" work whatever case the server
        // used.
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        std::string value = line.substr(colon + 1);
        while (!value.empty() && value.front() == ' ') value.erase(0, 1);
        r.headers[name] = value;
    }
    std::size_t length = r.headers.count("content-length") ? std::stoul(r.headers["content-length"]) : 0;
    // If the connection ends early the loop stops and the body is simply shorter than announced;
    // the status is kept.
    while (pending.size() < length)
        if (!fill()) break;
    r.body = pending.substr(0, length);
    // Only this reply's body is removed: bytes beyond it belong to the next reply and stay for the
    // next call.
    pending.erase(0, std::min(length, pending.size()));
    if (r.headers["connection"] == "close") {
        close(fd);
        fd = -1;
    }
    return r;
}

// ---- temporary folders

TempDir::TempDir() {
    // mkdtemp replaces the XXXXXX in place, so the pattern is copied into a writable,
    // null-terminated buffer.
    std::string pattern = (fs::temp_directory_path() / "veltrane-test-XXXXXX").string();
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw std::runtime_error("mkdtemp failed");
    path = buf.data();
}

TempDir::~TempDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

// ---- PostgreSQL: one cluster per test process, a fresh database per server

namespace {

std::string FindPgBin() {
    // Versions are tried from newest to oldest, and the first folder holding initdb wins; an empty
    // result means none was found.
    for (const char* v : {"17", "16", "15", "14", "13"}) {
        std::string dir = std::string("/usr/lib/postgresql/") + v + "/bin";
        if (fs::exists(dir + "/initdb")) return dir;
    }
    return "";
}

std::uint16_t FreePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    // The port stays 0 from the zeroed struct, which lets the kernel choose one; getsockname then
    // reads back its choice.
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len);
    close(s);
    return ntohs(addr.sin_port);
}

// Runs a program found through PATH and waits for it. The result is its exit status, 127 when exec
// failed, or -1 when a signal ended it. Only standard output is discarded, so error messages still
// reach the test log.
int Run(const std::vector<std::string>& args) {
    pid_t child = fork();
    if (child == 0) {
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        int devnull = open("/dev/null", O_WRONLY);
        dup2(devnull, 1);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class PgCluster {
public:
    static PgCluster& Get() {
        // Built on the first call, so runs that use SQLite never start PostgreSQL; destroyed at
        // normal process exit, which stops the cluster.
        static PgCluster cluster;
        return cluster;
    }
    std::string NewDatabase() {
        // The lock covers the counter and the creation, so concurrent callers get distinct names:
        // t1, t2 and so on.
        std::lock_guard lock(mutex);
        std::string name = "t" + std::to_string(++counter);
        PGconn* c = PQconnectdb(Url("postgres").c_str());
        if (PQstatus(c) != CONNECTION_OK) throw std::runtime_error(std::string("postgres: ") + PQerrorMessage(c));
        PQclear(PQexec(c, ("CREATE DATABASE " + name).c_str()));
        PQfinish(c);
        return Url(name);
    }
    ~PgCluster() {
        if (!started) return;
        close(guardPipe);  // the guard stops the cluster and leaves
        // Waiting lets the guard finish stopping the server before the member dir removes the
        // folder.
        waitpid(guard, nullptr, 0);
    }

private:
    PgCluster() {
        bin = FindPgBin();
        if (bin.empty()) throw std::runtime_error("PostgreSQL binaries not found (scripts/install-deps)");
        asRoot = geteuid() == 0;
        // PostgreSQL refuses to run as root: the cluster then belongs to the postgres user.
        if (asRoot) Run({"chown", "postgres", dir.Path()});
        std::string data = dir.Path() + "/data";
        if (Run(Wrap({bin + "/initdb", "-D", data, "-A", "trust", "-U", "postgres", "--no-sync", "-E", "UTF8"})) != 0)
            throw std::runtime_error("initdb failed");
        // The port must be known before the start, because it goes into the server options and
        // later into each Url.
        port = FreePort();
        std::string options = "-p " + std::to_string(port) + " -k " + dir.Path() +
                              " -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200";
        // With -w pg_ctl returns only once the server accepts connections, so NewDatabase can
        // connect right away.
        if (Run(Wrap({bin + "/pg_ctl", "-D", data, "-o", options, "-l", dir.Path() + "/log", "-w", "start"})) != 0)
            throw std::runtime_error("pg_ctl start failed");
        started = true;
        // A guard process stops the cluster when this process ends, however it ends (a crash too):
        // it waits for the end of a pipe only this process holds open.
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("pipe failed");
        guard = fork();
        if (guard == 0) {
            // The guard must drop its own copy of the write end, or its read would never see the
            // end of the pipe.
            close(fds[1]);
            char c;
            while (read(fds[0], &c, 1) > 0) {
            }
            Run(Wrap({bin + "/pg_ctl", "-D", data, "-m", "immediate", "-w", "stop"}));
            std::error_code ec;
            fs::remove_all(dir.Path(), ec);
            // _exit skips the static destructors, which in this forked copy would include the
            // cluster's own.
            _exit(0);
        }
        close(fds[0]);
        guardPipe = fds[1];
        // Servers spawned later would inherit the write end and keep the guard waiting after this
        // process is gone; close-on-exec prevents that.
        fcntl(guardPipe, F_SETFD, FD_CLOEXEC);
    }
    std::vector<std::string> Wrap(std::vector<std::string> args) const {
        if (asRoot) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
        return args;
    }
    std::string Url(const std::string& db) const {
        return "postgresql://postgres@127.0.0.1:" + std::to_string(port) + "/" + db;
    }

    TempDir dir;
    std::string bin;
    bool asRoot = false;
    bool started = false;
    std::uint16_t port = 0;
    pid_t guard = -1;
    int guardPipe = -1;
    std::mutex mutex;
    int counter = 0;
};

}  // namespace

bool UsingPostgres() {
    const char* v = std::getenv("VELTRANE_TEST_STORE");
    return v && std::string(v) == "postgres";
}

std::string NewPostgresDatabase() { return PgCluster::Get().NewDatabase(); }

int RunPostgresTool(std::vector<std::string> args) {
    PgCluster::Get();  // the tools match the cluster's version
    args[0] = FindPgBin() + "/" + args[0];
    return Run(args);
}

std::string TestDatabaseUrl(const std::string& dataDir) {
    // Each call creates another database, so a caller that wants the same one again must keep the
    // URL.
    if (UsingPostgres()) return PgCluster::Get().NewDatabase();
    return "sqlite:" + dataDir + "/veltrane.db";
}

// ---- the server process

static pid_t Spawn(const std::vector<std::string>& args, int outFd, int errFd) {
    pid_t child = fork();
    if (child == 0) {
        dup2(outFd, 1);
        dup2(errFd, 2);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return child;
}

ServerProcess::ServerProcess(std::vector<std::string> extraArgs, std::string dir) {
    if (dir.empty()) {
        // The folder is owned only when none was passed in; a given folder outlives this object,
        // which lets a test restart a server on the same data.
        ownDir.emplace();
        dir = ownDir->Path();
    }
    dataDir = dir;
    std::string dbFile = dataDir + "/database-url";
    if (std::ifstream in(dbFile); in) std::getline(in, database);  // a restart keeps its database
    if (database.empty()) {
        database = TestDatabaseUrl(dataDir);
        std::ofstream(dbFile) << database << "\n";
    }
    std::vector<std::string> args{ServerBinary(), "--listen",   "127.0.0.1:0", "--data-dir",
                                  dataDir,        "--database", database};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe failed");
    // Appending keeps the log of an earlier run when a server is restarted in the same folder.
    int err = open((dataDir + "/stderr.log").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    pid = Spawn(args, out[1], err);
    // With the parent's write end closed, a child that dies early gives end of file at once
    // instead of using up the 20 seconds.
    close(out[1]);
    close(err);
    // The first line on standard output names the bound address.
    std::string line;
    pollfd p{out[0], POLLIN, 0};
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (line.find('\n') == std::string::npos && std::chrono::steady_clock::now() < deadline) {
        // Polling in slices of 100 ms lets the loop look at the deadline again even when nothing
        // is written.
        if (poll(&p, 1, 100) > 0) {
            char buf[256];
            ssize_t n = read(out[0], buf, sizeof buf);
            if (n <= 0) break;
            line.append(buf, static_cast<std::size_t>(n));
        }
    }
    close(out[0]);
    auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
        // A throwing constructor runs no destructor for this object, so the child is killed and
        // reaped here first.
        Signal(SIGKILL);
        Wait();
        throw std::runtime_error("server did not start: " + Stderr());
    }
    port = static_cast<std::uint16_t>(std::stoi(line.substr(colon + 1)));
}

ServerProcess::~ServerProcess() {
    if (pid > 0) {
        Signal(SIGTERM);
        Wait();
    }
}

void ServerProcess::Signal(int signal) {
    if (pid > 0) kill(pid, signal);
}

int ServerProcess::Wait() {
    if (pid <= 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    // Clearing pid turns later calls of Signal and the destructor into no-ops, so a reused process
    // id is never signalled.
    pid = -1;
    // An exit with status 3 gives 3, and an end by SIGKILL gives -9.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

std::string ServerProcess::Stderr() const {
    std::ifstream in(dataDir + "/stderr.log");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string ServerProcess::TokenSecret() const {
    std::ifstream in(dataDir + "/token-secret");
    std::string secret;
    std::getline(in, secret);
    return secret;
}

int RunServerCommand(const std::vector<std::string>& args, std::string* out, std::string* err, long* peakKib) {
    TempDir dir;
    std::string outFile = dir.Path() + "/out", errFile = dir.Path() + "/err";
    int o = open(outFile.c_str(), O_WRONLY | O_CREAT, 0600), e = open(errFile.c_str(), O_WRONLY | O_CREAT, 0600);
    std::vector<std::string> full{ServerBinary()};
    full.insert(full.end(), args.begin(), args.end());
    pid_t child = Spawn(full, o, e);
    close(o);
    close(e);
    int status = 0;
    struct rusage usage {};
    wait4(child, &status, 0, &usage);
    if (peakKib) *peakKib = usage.ru_maxrss;
    auto slurp = [](const std::string& f) {
        std::ifstream in(f);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    };
    if (out) *out = slurp(outFile);
    if (err) *err = slurp(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace vstest
