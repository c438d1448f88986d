#include <gtest/gtest.h>

#include "app/cli/CommandLine.h"
#include "profile/cloud/rest/HttpClient.h"

namespace {

// The game checks the service's address as it reads it.
veltrane::CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    return veltrane::ParseCommandLine(args, veltrane::cloud::HttpClient::CheckUrl);
}

TEST(CommandLineTest, UnderstandsEveryOption) {
    const auto r = ParseCommandLine({"--data-dir", "saves", "--seed", "18446744073709551615", "--window", "720x1280",
                                     "--fullscreen", "--cloud", "https://db.example.org", "--start-rotations", "0"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.dataDir, "saves");
    EXPECT_EQ(r.options.seed, 18446744073709551615ull);
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.windowHeight, 1280);
    EXPECT_TRUE(r.options.windowGiven);  // wins over the remembered size
    EXPECT_FALSE(ParseCommandLine({}).options.windowGiven);
    EXPECT_TRUE(r.options.fullscreen);
    EXPECT_EQ(r.options.cloud, "https://db.example.org");
    EXPECT_FALSE(ParseCommandLine({}).options.seed);
    EXPECT_EQ(r.options.startRotations, 0);
    EXPECT_EQ(ParseCommandLine({}).options.startRotations, 3) << "a new player can try the turn they are taught";
    EXPECT_TRUE(ParseCommandLine({"--help"}).options.help);
    EXPECT_TRUE(ParseCommandLine({"--version"}).options.version);
}

TEST(CommandLineTest, TakesValuesAttachedOrSeparate) {
    const auto r =
        ParseCommandLine({"--data-dir=saves", "--seed=7", "--window=720x1280", "--cloud=https://db.example.org"});
    ASSERT_EQ(r.error, "");
    EXPECT_EQ(r.options.dataDir, "saves");
    EXPECT_EQ(r.options.seed, 7u);
    EXPECT_EQ(r.options.windowWidth, 720);
    EXPECT_EQ(r.options.cloud, "https://db.example.org");
    // A value that begins with '=' or a dash stays whole; each call starts a fresh scan.
    EXPECT_EQ(ParseCommandLine({"--data-dir", "-odd"}).options.dataDir, "-odd");
    EXPECT_EQ(ParseCommandLine({"--data-dir==x"}).options.dataDir, "=x");
    EXPECT_TRUE(ParseCommandLine({"-h"}).options.help);
}

TEST(CommandLineTest, RejectsWhatItCannotUse) {
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"--seed"},
                                               {"--seed", "-1"},
                                               {"--seed", "12ab"},
                                               {"--seed", "18446744073709551616"},
                                               {"--window", "540"},
                                               {"--window", "540x"},
                                               {"--window", "99x960"},
                                               {"--window", "540x960x2"},
                                               {"--window", "0x0"},
                                               {"--data-dir", ""},
                                               {"--data-dir"},
                                               {"--bogus"},
                                               {"--seed="},
                                               {"--fullscreen=yes"},
                                               {"-x"},
                                               {"--fullscreen", "saves"},
                                               {"play"},
                                               {"--cloud"},
                                               {"--cloud", "http://db.example.org"},
                                               {"--cloud", "ftp://127.0.0.1"},
                                               {"--start-rotations"},
                                               {"--start-rotations", "-1"},
                                               {"--start-rotations", "100"},
                                               {"--start-rotations", "two"}}) {
        EXPECT_NE(ParseCommandLine(args).error, "") << args.front() << " " << (args.size() > 1 ? args[1] : "");
    }
}

}  // namespace
