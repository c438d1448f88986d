#include "runtime/Log.h"

#include <unistd.h>
#include <sys/stat.h>

#include <cstdio>
#include <mutex>
#include <string>

#include "runtime/Check.h"

#include "runtime/SafeFile.h"

namespace rt {
namespace {
std::mutex mutex;
int file = -1;
std::string filePath;
size_t fileBytes = 0;
size_t rotateAt = 0;
bool quiet = false;
Log::Sink sink;
Log::Sink watch;

// A line longer than this (a huge name, a whole record) is cut in the file: the log must
// not grow by what a file or a player types.
constexpr size_t kMaxFileLine = 2048;

void OpenFile() {
    std::string error;
    file = safefile::OpenForAppend(filePath, 0644, error);
    fileBytes = 0;
    struct stat st {};
    if (file >= 0 && ::fstat(file, &st) == 0) fileBytes = static_cast<size_t>(st.st_size);
    if (file < 0 && !quiet)
        std::fprintf(stderr, "ERROR: cannot write the log %s: %s\n", filePath.c_str(), error.c_str());
}

void Rotate() {
    ::close(file);
    ::rename(filePath.c_str(), (filePath + ".1").c_str());
    OpenFile();
}

void Write(bool isError, std::string_view line) {
    std::lock_guard lock(mutex);
    const char* prefix = isError ? "ERROR: " : "";
    if (!quiet) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    if (file >= 0) {
        std::string text = prefix;
        if (line.size() > kMaxFileLine)
            text.append(line.substr(0, kMaxFileLine)).append("... (" + std::to_string(line.size()) + " bytes)");
        else
            text.append(line);
        text.push_back('\n');
        if (rotateAt > 0 && fileBytes > 0 && fileBytes + text.size() > rotateAt) Rotate();
        if (file >= 0 && safefile::WriteAll(file, text)) fileBytes += text.size();
    }
    if (sink) sink(isError, line);
    if (watch) watch(isError, line);
}
}  // namespace

void Log::Info(std::string_view line) { Write(false, line); }
void Log::Error(std::string_view line) { Write(true, line); }

void Log::SetFile(const std::string& path, size_t rotateAtBytes) {
    std::lock_guard lock(mutex);
    if (file >= 0) ::close(file);
    file = -1;
    filePath = path;
    rotateAt = rotateAtBytes;
    if (!path.empty()) OpenFile();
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

Log::Sink Log::SetWatch(Sink w) {
    std::lock_guard lock(mutex);
    std::swap(watch, w);
    return w;
}

}  // namespace rt

namespace rt::detail {

void CheckFailed(std::string_view function, std::string_view what, std::string_view file, int line) {
    // The file's own name is enough to find the line, and keeps the build's folders out of the log.
    const size_t slash = file.find_last_of('/');
    if (slash != std::string_view::npos) file.remove_prefix(slash + 1);
    Log::Error(std::string(function) + ": " + std::string(what) + " (" + std::string(file) + ":" +
               std::to_string(line) + ")");
}

}  // namespace rt::detail
