/*
 * Sets each test up with a temporary directory of its own and a log sink that copies the lines it
 * gets into a vector, and undoes both in TearDown. Tests write damaged copies of the film through
 * Write and count log messages through LinesWith. A derived fixture that overrides SetUp has to
 * call this one, or the directory and the sink are missing.
 */
#pragma once
// The built how-to-play video, copies of it cut short, and a log catcher for the player's lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "runtime/Log.h"

namespace videotest {

inline const std::string kVideo = VELTRANE_HOWTO_VIDEO;
inline constexpr int kFrames = 35 * 30;
inline constexpr double kSeconds = 35.0;
inline constexpr int kWidth = 432, kHeight = 768;

class VideoFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name keep parallel runs out of each other's files.
        dir =
            std::filesystem::temp_directory_path() / ("veltrane-video-" + std::to_string(::getpid()) + "-" +
                                                      ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        rt::Log::SetQuiet(true);
        // The sink captures this, so TearDown has to put the old one back before the fixture is
        // destroyed.
        previous = rt::Log::SetSink([this](bool, std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        rt::Log::SetSink(previous);
        rt::Log::SetQuiet(false);
        // With an error code, a failed removal doesn't throw out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    /// A file holding `bytes`.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    static std::string VideoBytes() {
        std::ifstream in(kVideo, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    int LinesWith(const std::string& fragment) const {
        int n = 0;
        for (const std::string& l : lines) n += l.find(fragment) != std::string::npos;
        return n;
    }

    std::filesystem::path dir;
    std::vector<std::string> lines;
    rt::Log::Sink previous;
};

}  // namespace videotest
