// Where the game looks for its shipped data: an override, a copied folder, an install found
// from the executable's folder, then the build tree.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "runtime/AssetRoot.h"

namespace {

namespace fs = std::filesystem;

struct AssetRootTest : ::testing::Test {
    void TearDown() override { unsetenv("VELTRANE_ASSET_DIR"); }
};

TEST_F(AssetRootTest, CandidatesRunFromTheOverrideThroughTheInstallToTheBuild) {
    setenv("VELTRANE_ASSET_DIR", "/override", 1);
    const auto c = rt::AssetRoot::Candidates();
    const std::string exe = rt::AssetRoot::ExecutableDir();
    ASSERT_FALSE(exe.empty());
    ASSERT_GE(c.size(), 5u);
    EXPECT_EQ(c[0], "/override");
    EXPECT_EQ(c[1], exe + "/assets");
    // An install into bin/ and share/: the data sits beside bin/, wherever the tree was put.
    EXPECT_EQ(fs::path(c[2]).filename(), "veltrane");
    EXPECT_EQ(fs::path(c[2]).parent_path().filename(), "share");
    EXPECT_EQ(fs::path(c[2]).parent_path().parent_path(), fs::path(exe).parent_path());
    EXPECT_EQ(fs::path(c[3]).filename(), "veltrane");    // the prefix the game was built for
    EXPECT_EQ(fs::path(c.back()).filename(), "assets");  // the build tree comes last
}

TEST_F(AssetRootTest, FindTakesTheFirstFolderThatExists) {
    const fs::path dir = fs::temp_directory_path() / ("veltrane-assets-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    setenv("VELTRANE_ASSET_DIR", dir.c_str(), 1);
    EXPECT_EQ(rt::AssetRoot::Find(), dir.string());
    setenv("VELTRANE_ASSET_DIR", (dir / "missing").c_str(), 1);
    EXPECT_NE(rt::AssetRoot::Find(), (dir / "missing").string());  // a missing override is passed over
    fs::remove_all(dir);
}

}  // namespace
