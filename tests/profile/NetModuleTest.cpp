// libcurl and the libraries it brings along come into the process with the first request or
// address checked, not before: a game that plays offline maps none of them. A program with no
// network module fails its requests with the reason and refuses every address.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <future>
#include <string>

#include "profile/cloud/rest/HttpClient.h"
#include "tests/profile/StubHttpServer.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane::cloud {
namespace {

bool CurlMapped() {
    std::ifstream maps("/proc/self/maps");
    std::string line;
    while (std::getline(maps, line))
        if (line.find("/libcurl") != std::string::npos) return true;
    return false;
}

HttpResponse Get(HttpClient& client, const std::string& url) {
    std::promise<HttpResponse> answer;
    HttpRequest r;
    r.url = url;
    r.totalTimeoutMs = 5000;
    client.Send(r, [&answer](HttpResponse a) { answer.set_value(std::move(a)); });
    auto f = answer.get_future();
    if (f.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return {0, "", "no answer in time"};
    return f.get();
}

TEST(NetModuleTest, LibcurlComesInWithTheFirstRequestNotBefore) {
    // Each test runs in a process of its own under CTest; run together, an earlier one may
    // have gone online already.
    if (HttpClient::ModuleOpened()) GTEST_SKIP() << "another test in this process used the network";
    HttpClient client;
    EXPECT_FALSE(CurlMapped()) << "a client that has sent nothing does not open the module";
    EXPECT_EQ(HttpClient::Redacted("https://db.example.org/a?auth=secret"), "https://db.example.org/a");
    EXPECT_FALSE(CurlMapped());

    testing::StubHttpServer server([](const testing::StubRequest&) { return testing::StubAnswer{200, "\"hi\""}; });
    const HttpResponse r = Get(client, server.Url() + "/x");
    EXPECT_TRUE(CurlMapped());
    EXPECT_TRUE(HttpClient::ModuleOpened());
    EXPECT_EQ(r.status, 200) << r.error;
    EXPECT_EQ(r.body, "\"hi\"");
    EXPECT_EQ(HttpClient::Escape("a b/c"), "a%20b%2Fc");
}

// Run by profile.AProgramOutsideTheBuildGoesNowhere from a copy of this program in a
// temporary folder, where no module lies beside it.
TEST(NetModuleTest, WithoutTheModuleRequestsFailWithTheReasonAndAddressesAreRefused) {
    testlog::ExpectLoggedError("the network module");
    if (!std::getenv("VELTRANE_TEST_OUTSIDE_BUILD")) GTEST_SKIP() << "run from a copy outside the build";
    const std::string why = "the network module veltrane-net.so is not installed";
    EXPECT_EQ(HttpClient::CheckUrl("https://db.example.org"), why);
    HttpClient client;
    for (int i = 0; i < 2; ++i) {
        const HttpResponse r = Get(client, "https://db.example.org/x");
        EXPECT_FALSE(r.Answered());
        EXPECT_EQ(r.error, why);
    }
    EXPECT_EQ(HttpClient::Escape("a b"), "");
    EXPECT_FALSE(CurlMapped());
}

}  // namespace
}  // namespace veltrane::cloud
