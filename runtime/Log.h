#pragma once
// Plain-text log with normal and error lines, to standard error and a log file.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace rt {

class Log {
public:
    static void Info(std::string_view line);
    static void Error(std::string_view line);

    /// Sends the log to a file as well (appended, never through a link); an empty path stops
    /// the file. Past rotateAtBytes the file moves to "<path>.1" and a fresh one starts.
    static constexpr size_t kRotateAt = 1u << 20;
    static void SetFile(const std::string& path, size_t rotateAtBytes = kRotateAt);
    /// Silences standard error (tests and tools keep their output clean).
    static void SetQuiet(bool quiet);
    /// Observes every line (tests); returns the previous observer.
    using Sink = std::function<void(bool isError, std::string_view line)>;
    static Sink SetSink(Sink sink);
    /// A second observer that SetSink leaves alone: the test suite's guard against errors
    /// nobody expected watches through it while tests swap sinks. Returns the previous one.
    static Sink SetWatch(Sink watch);
};

}  // namespace rt
