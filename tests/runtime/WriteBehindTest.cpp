#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "runtime/DataFolder.h"
#include "runtime/WriteBehind.h"
#include "runtime/headless/TestWorld.h"
#include "tests/support/LoggedErrors.h"

namespace {

// Saves queued on a folder that writes behind read back at once, through every call of the folder,
// and a burst of them lands as the last one.
TEST(WriteBehind, QueuedSavesAreWhatTheFolderReads) {
    rt::TestWorld tw;
    rt::DataFolder& data = tw.Data();
    data.WriteBehindOn();
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(data.WriteSoon("/save.bin", "state " + std::to_string(i), "cannot write"));
        ASSERT_TRUE(data.AppendSoon("/moves.log", std::to_string(i) + ";", "cannot append"));
    }
    EXPECT_TRUE(data.Exists("/save.bin"));
    EXPECT_EQ(*data.Read("/save.bin"), "state 199");
    std::string all;
    for (int i = 0; i < 200; ++i) all += std::to_string(i) + ";";
    EXPECT_EQ(*data.Read("/moves.log"), all) << "appends keep every byte, in order";

    // A save queued after a removal, and a removal after a save, come out as they were asked.
    data.WriteSoon("/gone.bin", "x", "cannot write");
    EXPECT_TRUE(data.Remove("/gone.bin"));
    EXPECT_FALSE(data.Exists("/gone.bin"));
    data.AppendSoon("/gone.bin", "fresh", "cannot append");
    EXPECT_EQ(*data.Read("/gone.bin"), "fresh");
}

TEST(WriteBehind, ABurstCostsFewWritesAndTheLastOneWins) {
    rt::TestWorld tw;
    const std::string path = tw.Data().FullPath("/burst.bin");
    size_t written = 0;
    {
        rt::WriteBehind behind;
        behind.Replace(path + ".first", "a", 0644, "cannot write");
        for (int i = 0; i < 1000; ++i) behind.Replace(path, std::to_string(i), 0644, "cannot write");
        behind.Append(path, "+tail", 0644, "cannot append");  // joins the pending replacement
        behind.Settle();
        written = behind.Written();
        behind.Append(path, "+after", 0644, "cannot append");
    }  // going away writes what is still queued
    EXPECT_EQ(*tw.Data().Read("/burst.bin"), "999+tail+after");
    EXPECT_LT(written, 1001u) << "replacements of one file coalesce";
    EXPECT_GE(written, 2u);
}

// A write that fails logs its own line and leaves the previous file whole; the folder goes on.
TEST(WriteBehind, AFailedWriteIsLoggedAndKeepsThePreviousFile) {
    veltrane::testlog::ExpectLoggedError("cannot write /save.bin");
    rt::TestWorld tw;
    rt::DataFolder& data = tw.Data();
    data.WriteBehindOn();
    ASSERT_TRUE(data.Write("/save.bin", "old"));
    std::atomic<int> refused = 0;
    rt::DataFolder::SetBeforeRenameHook([&](const std::string&) { return ++refused, false; });
    data.WriteSoon("/save.bin", "new", "SaveGame: cannot write /save.bin");
    data.Settle();
    rt::DataFolder::SetBeforeRenameHook(nullptr);
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(*data.Read("/save.bin"), "old");
    EXPECT_TRUE(tw.LogContains("SaveGame: cannot write /save.bin"));
    data.WriteSoon("/save.bin", "newer", "cannot write");
    EXPECT_EQ(*data.Read("/save.bin"), "newer");
}

}  // namespace
