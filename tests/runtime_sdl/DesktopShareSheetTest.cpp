// The desktop's share sheet: where a shared picture is saved, and what the outcome says.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "runtime/DataFolder.h"
#include "runtime/sdl/DesktopShareSheet.h"
#include "tests/support/LoggedErrors.h"

namespace rt::sdl {
namespace {

namespace fs = std::filesystem;

// The parser takes the file's text and the home folder as arguments, so no real user settings are
// involved. $HOME is replaced by that folder, and leading spaces, comments and a carriage return
// at the end are tolerated. A relative path, another folder's entry or empty text gives an empty
// result.
TEST(DesktopShareSheet, ReadsThePicturesFolderOfTheUserFolders) {
    struct Case {
        const char* text;
        std::string folder;
    };
    const Case cases[] = {
        {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n", "/home/m/Bilder"},
        {"  XDG_PICTURES_DIR=\"/data/pictures\"\r\n", "/data/pictures"},
        {"XDG_PICTURES_DIR=\"relative/path\"\n", ""},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DesktopShareSheet::PicturesFromUserDirs(c.text, "/home/m"), c.folder) << c.text;
}

class DesktopShareSheetFiles : public ::testing::Test {
protected:
    // The process id keeps parallel runs in separate folders.
    fs::path root = fs::temp_directory_path() / ("veltrane-share-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::create_directories(root / "pictures");
        fs::create_directories(root / "data");
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before a test shares it.
        std::ofstream(root / "shot.png") << "png bytes";
        // No clipboard tool is started and no user folders are read.
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        // Points to a folder that is never created, so the lookup finds no settings there.
        setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("XDG_PICTURES_DIR");
        fs::remove_all(root);
    }
};

TEST(DesktopShareSheet, ASharedTextKeepsItsSubjectOnTheClipboard) {
    struct Case {
        const char *text, *subject, *clipboard;
    } cases[] = {
        {"https://veltrane.example/play", "Veltrane - Game", "Veltrane - Game\nhttps://veltrane.example/play"},
        {"Daily 2027-01-02 · play it: https://x", "", "Daily 2027-01-02 · play it: https://x"},
        {"Veltrane - Daily 2027-01-02 https://x", "Veltrane - Daily 2027-01-02",
         "Veltrane - Daily 2027-01-02 https://x"},  // already said
        {"", "Veltrane - Game", "Veltrane - Game"},
    };
    for (const Case& c : cases) EXPECT_EQ(DesktopShareSheet::ClipboardText(c.text, c.subject), c.clipboard) << c.text;
}

TEST_F(DesktopShareSheetFiles, APictureIsSavedInThePicturesFolderElseTheDataFolder) {
    veltrane::testlog::ExpectLoggedError("could not save the shared picture");
    DesktopShareSheet sheet((root / "data").string());
    int told = 0;
    auto listening = sheet.shared.Subscribe([&](const ShareOutcome&) { ++told; });

    setenv("XDG_PICTURES_DIR", (root / "pictures").c_str(), 1);
    const ShareOutcome first = sheet.ShareImage((root / "shot.png").string(), "I'm playing Veltrane!", "");
    ASSERT_EQ(first.kind, ShareOutcome::Kind::Saved);
    EXPECT_EQ(fs::path(first.place).parent_path(), root / "pictures");
    EXPECT_EQ(DataFolder::ReadFile(first.place), "png bytes");
    const ShareOutcome second = sheet.ShareImage((root / "shot.png").string(), "", "");
    EXPECT_NE(second.place, first.place) << "a second share keeps the first picture";

    setenv("XDG_PICTURES_DIR", (root / "missing").c_str(), 1);
    const ShareOutcome fallback = sheet.ShareImage((root / "shot.png").string(), "", "");
    ASSERT_EQ(fallback.kind, ShareOutcome::Kind::Saved);
    EXPECT_EQ(fs::path(fallback.place).parent_path(), root / "data");

    const ShareOutcome gone = sheet.ShareImage((root / "no-such.png").string(), "", "");
    EXPECT_EQ(gone.kind, ShareOutcome::Kind::Failed);
    EXPECT_EQ(told, 4) << "every share is told, failures too";
}

}  // namespace
}  // namespace rt::sdl
