#include <gtest/gtest.h>

#include "runtime/DataFolder.h"
#include "runtime/PreferenceStore.h"
#include "runtime/headless/TestWorld.h"
#include "tests/support/LoggedErrors.h"

namespace {

TEST(DataFolder, WriteReadExists) {
    rt::TestWorld tw;
    EXPECT_FALSE(tw.Data().Exists("/a.txt"));
    // The explicit length 3 keeps the zero byte in the middle; built from the literal alone, the
    // string would end after "x".
    EXPECT_TRUE(tw.Data().Write("/a.txt", std::string("x\0y", 3)));
    EXPECT_TRUE(tw.Data().Exists("/a.txt"));
    EXPECT_EQ(*tw.Data().Read("/a.txt"), std::string("x\0y", 3));
    EXPECT_FALSE(tw.Data().Read("/missing"));
}

TEST(DataFolder, WriteInterruptedBeforeTheRenameLeavesTheOldFileWhole) {
    veltrane::testlog::ExpectLoggedError("stopped before the rename");
    rt::TestWorld tw;
    ASSERT_TRUE(tw.Data().Write("/save.bin", "old contents"));
    rt::DataFolder::SetBeforeRenameHook([](const std::string&) { return false; });  // the app stops here
    EXPECT_FALSE(tw.Data().Write("/save.bin", "new"));
    rt::DataFolder::SetBeforeRenameHook(nullptr);
    EXPECT_EQ(*tw.Data().Read("/save.bin"), "old contents");
}

TEST(PreferenceStore, TypedValuesSurviveFlushAndReload) {
    rt::TestWorld tw;
    const std::string path = tw.Data().FullPath("/prefs.json");
    {
        // This store goes out of scope before the next one opens the same path, so the values
        // below can only come from the file.
        rt::PreferenceStore p(path);
        p.SetInt("nightEnabled", 5);
        p.SetFloat("musicVolume", 0.0f);
        p.SetString("language", "Русский");
        EXPECT_TRUE(p.Flush());
    }
    rt::PreferenceStore p(path);
    EXPECT_EQ(p.GetInt("nightEnabled"), 5);
    EXPECT_TRUE(p.HasKey("musicVolume"));
    // The fallback 1.0 differs from the stored 0, so a zero taken for "not set" would show.
    EXPECT_EQ(p.GetFloat("musicVolume", 1.0f), 0.0f);
    EXPECT_EQ(p.GetString("language"), "Русский");
    EXPECT_EQ(p.GetInt("absent", 7), 7);
}

TEST(PreferenceStore, DamagedFileStartsEmpty) {
    veltrane::testlog::ExpectLoggedError("Preferences file is damaged");
    veltrane::testlog::ExpectLoggedError("prefs.json cannot be used");
    rt::TestWorld tw;
    tw.Data().Write("/prefs.json", "{not json");
    rt::PreferenceStore p(tw.Data().FullPath("/prefs.json"));
    EXPECT_FALSE(p.HasKey("anything"));
    EXPECT_TRUE(tw.LogContains("damaged"));
}

}  // namespace

TEST(DataFolder, AWorldWithoutAFolderStoresNothingAnywhere) {
    veltrane::testlog::ExpectLoggedError("no data folder to");
    rt::World world;
    rt::DataFolder& none = world.Data();
    EXPECT_FALSE(none.IsSet());
    EXPECT_EQ(none.FullPath("/x.png"), "") << "no path a caller could write to";
    EXPECT_FALSE(none.Write("/x", "bytes"));
    EXPECT_FALSE(none.Read("/x"));
    EXPECT_FALSE(none.Exists("/x"));
    world.SetDataFolder(nullptr);
    EXPECT_FALSE(world.Data().IsSet()) << "a null folder falls back to none, never to a null reference";
}
