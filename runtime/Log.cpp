#include "runtime/Log.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "runtime/Check.h"

namespace rt {
namespace {
std::mutex mutex;
FILE* file = nullptr;
bool quiet = false;
Log::Sink sink;

void Write(bool isError, std::string_view line) {
    std::lock_guard lock(mutex);
    const char* prefix = isError ? "ERROR: " : "";
    if (!quiet) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    if (file) {
        std::fprintf(file, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
        std::fflush(file);
    }
    if (sink) sink(isError, line);
}
}  // namespace

void Log::Info(std::string_view line) { Write(false, line); }
void Log::Error(std::string_view line) { Write(true, line); }

void Log::SetFile(const std::string& path) {
    std::lock_guard lock(mutex);
    if (file) std::fclose(file);
    file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::SetQuiet(bool q) {
    std::lock_guard lock(mutex);
    quiet = q;
}

Log::Sink Log::SetSink(Sink s) {
    std::lock_guard lock(mutex);
    std::swap(sink, s);
    return s;
}

}  // namespace rt

namespace rt::detail {

void CheckFailed(std::string_view function, std::string_view what, std::string_view file, int line) {
    // The file's own name is enough to find the line, and keeps the build's folders out of the log.
    const size_t slash = file.find_last_of('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    Log::Error(std::string(function) + ": " + std::string(what) + " (" + std::string(file) + ":" + std::to_string(line) +
               ")");
}

}  // namespace rt::detail
