// The shipped nginx front, run as written (only its addresses and certificate swapped for the
// test's): HTTPS with modern protocols only, and the server seeing the client through it.
#include <signal.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "tests/server/ServerProcess.h"

namespace vstest {
namespace {

std::string FindNginx() {
    if (access("/usr/sbin/nginx", X_OK) == 0) return "/usr/sbin/nginx";
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    for (std::string dir; std::getline(dirs, dir, ':');)
        if (access((dir + "/nginx").c_str(), X_OK) == 0) return dir + "/nginx";
    return "";
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
    std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

int Shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()); }

std::string Curl(const std::string& args) {
    std::string out;
    FILE* p = popen(("curl -sk --max-time 10 " + args + " 2>/dev/null").c_str(), "r");
    if (!p) return out;
    char buffer[512];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
    return out;
}

TEST(ReverseProxy, SampleNginxFrontServesHttpsAndPassesTheClientOn) {
    std::string nginx = FindNginx();
    if (nginx.empty()) GTEST_SKIP() << "nginx is not installed (scripts/install-deps)";
    TempDir dir;
    const std::string d = dir.Path();
    ASSERT_EQ(Shell("openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=localhost -keyout " + d +
                    "/key.pem -out " + d + "/cert.pem"),
              0);
    std::ofstream(d + "/server.conf") << "trusted_proxies = 127.0.0.1\nsignup_burst = 1\nsignups_per_minute = 1\n";
    ServerProcess server({"--config", d + "/server.conf"});

    std::ifstream in(std::string(std::getenv("VELTRANE_SOURCE_DIR")) + "/server/nginx.conf.example");
    std::stringstream sample;
    sample << in.rdbuf();
    std::uint16_t port = 0;
    {
        // A free port for nginx: bind one, note it, let it go.
        TempDir probe;
        ServerProcess free({}, probe.Path());
        port = free.Port();
    }
    std::string site = sample.str();
    site = Replace(site, "listen 443 ssl http2;", "listen 127.0.0.1:" + std::to_string(port) + " ssl http2;");
    site = Replace(site, "listen [::]:443 ssl http2;", "");
    site = Replace(site, "/etc/letsencrypt/live/veltrane.example.org/fullchain.pem", d + "/cert.pem");
    site = Replace(site, "/etc/letsencrypt/live/veltrane.example.org/privkey.pem", d + "/key.pem");
    site = Replace(site, "http://127.0.0.1:8765", "http://127.0.0.1:" + std::to_string(server.Port()));
    std::ofstream(d + "/site.conf") << site;
    std::ofstream(d + "/nginx.conf") << "pid " << d << "/nginx.pid;\nerror_log " << d << "/error.log;\n"
                                     << "events {}\nhttp {\n  access_log off;\n"
                                     << "  client_body_temp_path " << d << "/body;\n  proxy_temp_path " << d
                                     << "/proxy;\n  fastcgi_temp_path " << d << "/fcgi;\n  uwsgi_temp_path " << d
                                     << "/uwsgi;\n  scgi_temp_path " << d << "/scgi;\n  include " << d
                                     << "/site.conf;\n}\n";
    pid_t proxy = fork();
    if (proxy == 0) {
        execl(nginx.c_str(), nginx.c_str(), "-p", d.c_str(), "-e", (d + "/error.log").c_str(), "-c",
              (d + "/nginx.conf").c_str(), "-g", "daemon off;", nullptr);
        _exit(127);
    }
    std::string base = "https://127.0.0.1:" + std::to_string(port);
    for (int i = 0; i < 100 && Curl(base + "/healthz") != "ok\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    EXPECT_EQ(Curl(base + "/healthz"), "ok\n");
    EXPECT_EQ(Curl("-o /dev/null -w '%{http_code}' -X POST " + base + "/v1/accounts:signUp -d '{}'"), "200");
    // The limit counts the client nginx names, and its answer comes back through the proxy.
    EXPECT_EQ(Curl("-o /dev/null -w '%{http_code}' -X POST " + base + "/v1/accounts:signUp -d '{}'"), "429");
    // Old protocol versions are refused.
    EXPECT_EQ(Curl("--tlsv1.1 --tls-max 1.1 -o /dev/null -w '%{http_code}' " + base + "/healthz"), "000");
    kill(proxy, SIGTERM);
    waitpid(proxy, nullptr, 0);
}

}  // namespace
}  // namespace vstest
