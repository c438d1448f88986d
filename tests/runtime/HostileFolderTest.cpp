// The data folder against a hostile or broken folder: links, pipes, devices, huge files,
// leftovers of a stopped run, a second process, and damage that repeats.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "runtime/DataFolder.h"
#include "runtime/FolderLock.h"
#include "runtime/JsonLimits.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/headless/TestWorld.h"
#include "tests/runtime/FolderTrouble.h"
#include "tests/support/LoggedErrors.h"

namespace {

namespace fs = std::filesystem;
using rt::safefile::ReadStatus;

// A folder outside the data folder, whose files a planted link points at.
struct Outside {
    std::string dir;
    Outside() {
        // mkdtemp writes the chosen name over the X characters, so it needs a string that can be
        // changed.
        std::string pattern = (fs::temp_directory_path() / "veltrane-outside-XXXXXX").string();
        dir = mkdtemp(pattern.data());
    }
    ~Outside() {
        // With an error code remove_all reports failure through it instead of throwing out of the
        // destructor.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    std::string File(const std::string& name, const std::string& contents) const {
        const std::string path = dir + "/" + name;
        // The unnamed stream closes at the end of this statement, so the contents are written
        // before the path is handed out.
        std::ofstream(path, std::ios::binary) << contents;
        return path;
    }
};

// Reads with a plain stream and not through the data folder, so the checks do not rely on the code
// under test. A file that cannot be opened gives an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(HostileFolder, ReadsTakeRegularFilesWithinTheirCapOnly) {
    rt::TestWorld tw;
    Outside outside;
    const std::string secret = outside.File("secret", "outside");
    ASSERT_EQ(::mkfifo(tw.Data().FullPath("/pipe").c_str(), 0600), 0);
    fs::create_symlink(secret, tw.Data().FullPath("/link"));
    fs::create_symlink("/dev/zero", tw.Data().FullPath("/zero"));
    fs::create_directory(tw.Data().FullPath("/folder"));
    {
        // Two gigabytes that take no room: a reader must not even try.
        const int fd = ::open(tw.Data().FullPath("/sparse").c_str(), O_WRONLY | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        // off_t is widened before the shift: 2 << 30 is 2147483648, one more than a 32-bit int can
        // hold.
        ASSERT_EQ(::ftruncate(fd, off_t{2} << 30), 0);
        ::close(fd);
    }
    // Five bytes, read below with caps of 4 and 5: the cap is inclusive, so 5 succeeds and 4 is
    // too small.
    ASSERT_TRUE(tw.Data().Write("/small", "12345"));

    struct Case {
        const char* name;
        size_t cap;
        ReadStatus status;
    } cases[] = {
        {"/pipe", 1024, ReadStatus::NotRegular},  // would block forever
        {"/zero", 1024, ReadStatus::NotRegular},  // would never end
        {"/link", 1024, ReadStatus::NotRegular},  // leads out of the folder
        {"/folder", 1024, ReadStatus::NotRegular}, {"/sparse", 1u << 20, ReadStatus::TooLarge},
        {"/small", 4, ReadStatus::TooLarge},       {"/small", 5, ReadStatus::Ok},
        {"/absent", 1024, ReadStatus::Missing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " cap " + std::to_string(c.cap));
        const auto r = tw.Data().ReadChecked(c.name, c.cap);
        EXPECT_EQ(r.status, c.status) << r.error;
        // A refused read hands back no bytes at all, not even the part that would fit the cap.
        EXPECT_EQ(r.bytes.empty(), c.status != ReadStatus::Ok);
    }
    EXPECT_FALSE(tw.Data().Read("/../escape"));
}

TEST(HostileFolder, WritesNeverFollowALink) {
    veltrane::testlog::ExpectLoggedError("it is a link");
    veltrane::testlog::ExpectLoggedError("the name leaves the data folder");
    rt::TestWorld tw;
    Outside outside;
    const std::string target = outside.File("target", "outside");
    // The old fixed temporary name and the file itself, both planted as links out.
    fs::create_symlink(target, tw.Data().FullPath("/save.bin.tmp"));
    fs::create_symlink(target, tw.Data().FullPath("/save.bin"));
    ASSERT_TRUE(tw.Data().Write("/save.bin", "inside"));
    EXPECT_EQ(Slurp(target), "outside");
    EXPECT_FALSE(fs::is_symlink(tw.Data().FullPath("/save.bin")));
    EXPECT_EQ(tw.Data().Read("/save.bin"), "inside");

    fs::create_symlink(target, tw.Data().FullPath("/events.log"));
    EXPECT_FALSE(tw.Data().Append("/events.log", "line\n"));
    EXPECT_EQ(Slurp(target), "outside");
    EXPECT_FALSE(tw.Data().Write("/../escape", "x"));

    ASSERT_TRUE(tw.Data().Write("/account.json", "{}", 0600));
    struct stat st {};
    ASSERT_EQ(::stat(tw.Data().FullPath("/account.json").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(HostileFolder, TheLogNeverWritesThroughALinkAndRotates) {
    rt::TestWorld tw;
    Outside outside;
    const std::string target = outside.File("target", "outside");
    const std::string logPath = tw.Data().FullPath("/game.log");
    fs::create_symlink(target, logPath);
    rt::Log::SetFile(logPath);
    rt::Log::Info("through the link?");
    rt::Log::SetFile({});
    EXPECT_EQ(Slurp(target), "outside");

    // With the link gone, the same path can become a regular log file for the second half.
    fs::remove(logPath);
    rt::Log::SetFile(logPath, 4096);
    const std::string huge(100000, 'n');  // a display name of any length
    // Each message has over 100000 characters, while the sizes allowed below come to 4096 + 2100 =
    // 6196 bytes, so lines must be shortened as well as files rotated.
    for (int i = 0; i < 40; ++i) rt::Log::Info("line " + std::to_string(i) + " " + huge);
    rt::Log::SetFile({});
    EXPECT_LE(fs::file_size(logPath), 4096u + 2100u);
    EXPECT_TRUE(fs::exists(logPath + ".1"));
    EXPECT_LE(fs::file_size(logPath + ".1"), 4096u + 2100u);
    // The newest line is in the current file, not in the rotated one, and keeps its beginning.
    EXPECT_NE(Slurp(logPath).find("line 39 nnn"), std::string::npos);
}

TEST(HostileFolder, EachDamageKeepsItsOwnBoundedCopy) {
    veltrane::testlog::ExpectLoggedError("cannot be used (test)");
    veltrane::testlog::ExpectLoggedError("Kept only the first 1000");
    rt::TestWorld tw;
    for (int i = 0; i < 8; ++i) {
        ASSERT_TRUE(tw.Data().Write("/record.json", "damage " + std::to_string(i)));
        ASSERT_TRUE(tw.Data().SetAside("/record.json", "test"));
        EXPECT_FALSE(tw.Data().Exists("/record.json"));
    }
    const auto copies = tw.Data().DamagedCopies("/record.json");
    ASSERT_EQ(copies.size(), rt::DataFolder::kDamagedCopies);
    // The newest are kept, oldest first.
    for (size_t i = 0; i < copies.size(); ++i) EXPECT_EQ(tw.Data().Read(copies[i]), "damage " + std::to_string(i + 3));
    EXPECT_TRUE(tw.LogContains("cannot be used (test); kept as record.json.damaged-"));

    // A huge damaged file is kept in part; its companion moves with it.
    ASSERT_TRUE(tw.Data().Write("/db", std::string(10000, 'x')));
    ASSERT_TRUE(tw.Data().Write("/db-journal", "journal"));
    auto kept = tw.Data().SetAside("/db", "test", {"-journal"}, 1000);
    ASSERT_TRUE(kept);
    EXPECT_EQ(tw.Data().Read(*kept), std::string(1000, 'x'));
    EXPECT_EQ(tw.Data().Read(*kept + "-journal"), "journal");
    EXPECT_FALSE(tw.Data().Exists("/db-journal"));
    EXPECT_FALSE(tw.Data().SetAside("/db", "nothing there"));
}

TEST(HostileFolder, LeftoversOfAStoppedWriteAreCleared) {
    veltrane::testlog::ExpectLoggedError("stopped before the rename");
    rt::TestWorld tw;
    rt::DataFolder::SetBeforeRenameHook([](const std::string&) { return false; });  // the app stops here
    EXPECT_FALSE(tw.Data().Write("/save.bin", "new"));
    rt::DataFolder::SetBeforeRenameHook(nullptr);
    ASSERT_TRUE(tw.Data().Write("/other.bin", "kept"));
    EXPECT_EQ(tw.Data().RemoveStaleTemporaries(), 1u);
    EXPECT_EQ(std::distance(fs::directory_iterator(tw.DataDir()), fs::directory_iterator()), 1);
}

TEST(HostileFolder, OneProcessPerFolder) {
    rt::TestWorld tw;
    std::string error;
    auto first = rt::FolderLock::Acquire(tw.DataDir(), error);
    ASSERT_TRUE(first) << error;
    // The second attempt is refused even within the same process, as long as the first lock is
    // held.
    EXPECT_FALSE(rt::FolderLock::Acquire(tw.DataDir(), error));
    EXPECT_NE(error.find("another copy"), std::string::npos);
    // Giving up the lock object frees the folder, with no other cleanup needed.
    first.reset();
    EXPECT_TRUE(rt::FolderLock::Acquire(tw.DataDir(), error));
}

// A link, a pipe or a folder planted at the lock's path is told apart from a lock another copy
// holds: the game refuses to start rather than run unlocked.
TEST(HostileFolder, SomethingPlantedAtTheLockIsRefusedAsSuch) {
    Outside outside;
    const std::string target = outside.File("elsewhere", "");
    const std::pair<const char*, std::function<void(const std::string&)>> plants[] = {
        {"link", [&](const std::string& p) { fs::create_symlink(target, p); }},
        {"fifo", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }},
        {"folder", [](const std::string& p) { fs::create_directory(p); }},
    };
    for (const auto& [what, plant] : plants) {
        SCOPED_TRACE(what);
        rt::TestWorld tw;
        plant(tw.DataDir() + rt::FolderLock::kFileName);
        std::string error;
        bool held = true, planted = false;
        EXPECT_FALSE(rt::FolderLock::Acquire(tw.DataDir(), error, &held, &planted));
        EXPECT_TRUE(planted) << error;
        EXPECT_FALSE(held);
    }
    rt::TestWorld tw;
    std::string error;
    bool planted = true;
    EXPECT_TRUE(rt::FolderLock::Acquire(tw.DataDir(), error, nullptr, &planted));
    EXPECT_FALSE(planted);
}

// A record this user may not read (mode 000, another user's file) is no damage: it is not set
// aside, not written over, and says so.
TEST(HostileFolder, AFileThisUserMayNotReadIsLeftAlone) {
    rt::TestWorld tw;
    const std::string path = tw.Data().FullPath("/localUser.user");
    ASSERT_TRUE(tw.Data().Write("/localUser.user", "{\"userID\":\"mine\"}"));
    ASSERT_EQ(::chmod(path.c_str(), 0), 0);
    const int failed = foldertrouble::AsAnotherUser(tw.DataDir(), [&] {
        rt::DataFolder folder(tw.DataDir());
        if (folder.ReadChecked("/localUser.user", 1024).status != ReadStatus::Denied) return 1;
        if (folder.SetAside("/localUser.user", "cannot be read")) return 2;
        if (folder.Write("/localUser.user", "{}")) return 3;
        return 0;
    });
    if (failed == foldertrouble::kCannotArrange) GTEST_SKIP() << "no other user to read as";
    EXPECT_EQ(failed, 0) << "check " << failed;
    ::chmod(path.c_str(), 0600);
    EXPECT_EQ(Slurp(path), "{\"userID\":\"mine\"}");
    EXPECT_TRUE(tw.Data().DamagedCopies("/localUser.user").empty());
}

// A folder where a record belongs (the consent's) never let the record be saved, so the
// question came back at every start: it is set aside like a damaged file.
TEST(HostileFolder, AFolderInARecordsPlaceIsSetAsideAndTheRecordSaved) {
    veltrane::testlog::ExpectLoggedError("statusGDPR.gdpr cannot be used");
    rt::TestWorld tw;
    fs::create_directories(tw.Data().FullPath("/statusGDPR.gdpr/inside"));
    ASSERT_TRUE(tw.Data().Write("/statusGDPR.gdpr", R"({"consentStatus":{"status":true}})"));
    EXPECT_EQ(tw.Data().Read("/statusGDPR.gdpr"), R"({"consentStatus":{"status":true}})");
    const auto copies = tw.Data().DamagedCopies("/statusGDPR.gdpr");
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(fs::is_directory(tw.Data().FullPath(copies[0] + "/inside")));
}

// On a full disk a write fails whole, the old file stays, and the folder (and every copy of
// it) has the trouble to tell once.
TEST(HostileFolder, AFullDiskKeepsTheOldFileAndIsToldOnce) {
    const int failed =
        foldertrouble::InFullFolder([](const std::string& dir) { rt::DataFolder(dir).Write("/record", "old"); },
                                    [](const std::string& dir) {
                                        rt::DataFolder folder(dir);
                                        const rt::DataFolder copy = folder;
                                        if (folder.TakeNoSpaceNotice()) return 1;
                                        if (copy.Write("/record", std::string(64 << 10, 'x'))) return 2;
                                        if (folder.Read("/record") != "old") return 3;
                                        if (!folder.TakeNoSpaceNotice()) return 4;
                                        if (copy.TakeNoSpaceNotice() || folder.TakeNoSpaceNotice())
                                            return 5;  // once a run
                                        return 0;
                                    });
    if (failed == foldertrouble::kCannotArrange) GTEST_SKIP() << "no small file system can be mounted here";
    EXPECT_EQ(failed, 0) << "check " << failed;
}

TEST(HostileFolder, JsonNestingAndSizeAreBounded) {
    const rt::JsonLimits limits{1000, 8};
    // The check returns something only when a limit is broken, so false means accepted. Brackets
    // inside the string do not count, which leaves a real depth of 3 against the limit of 8.
    EXPECT_FALSE(rt::CheckJsonLimits(R"({"a":[[1,2],{"b":"[[[[[[[[[[[["}]})", limits));
    // Nine open brackets exceed the depth of 8 even though none is closed; the line after exceeds
    // the size by one byte.
    EXPECT_TRUE(rt::CheckJsonLimits(std::string(9, '['), limits));
    EXPECT_TRUE(rt::CheckJsonLimits(std::string(1001, ' '), limits));
    std::string error;
    // About 200 KB of nesting, the shape that overflowed the stack.
    const std::string deep = R"({"userID":)" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // The text is about 200000 bytes, well under the cap of 1048576, so only the depth of 16 can
    // refuse it.
    EXPECT_FALSE(rt::ParseJson<nlohmann::json>(deep, {1u << 20, 16}, error));
    EXPECT_NE(error.find("deeper"), std::string::npos);
}

TEST(HostileFolder, PreferencesThatCannotBeReadAreKept) {
    veltrane::testlog::ExpectLoggedError("Preferences file is damaged");
    veltrane::testlog::ExpectLoggedError("prefs.json");
    rt::TestWorld tw;
    const std::string path = tw.Data().FullPath("/prefs.json");
    ASSERT_TRUE(tw.Data().Write("/prefs.json", "{not json"));
    {
        rt::PreferenceStore p(path);
        p.SetInt("nightEnabled", 1);
        EXPECT_TRUE(p.Flush());
    }
    ASSERT_EQ(tw.Data().DamagedCopies("/prefs.json").size(), 1u);
    EXPECT_EQ(tw.Data().Read(tw.Data().DamagedCopies("/prefs.json")[0]), "{not json");

    // One unreadable entry: the others load, and the file is copied before a flush drops it.
    const std::string partial = R"({"a":{"i":3},"b":{"f":1e300},"c":{"i":4294967296},"d":7})";
    ASSERT_TRUE(tw.Data().Write("/prefs.json", partial));
    rt::PreferenceStore p(path);
    EXPECT_EQ(p.GetInt("a"), 3);
    EXPECT_FALSE(p.HasKey("b"));
    EXPECT_FALSE(p.HasKey("c"));
    const auto copies = tw.Data().DamagedCopies("/prefs.json");
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(tw.Data().Read(copies.back()), partial);
    EXPECT_TRUE(tw.LogContains("3 preference entries cannot be read"));
}

}  // namespace
