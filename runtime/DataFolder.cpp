#include "runtime/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "runtime/Check.h"
#include "runtime/Log.h"

namespace rt {
namespace {
DataFolder::BeforeRename beforeRenameHook;
}

std::string DataFolder::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/veltrane";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/veltrane";
    return ".veltrane";
}

DataFolder::DataFolder(std::string path) : root(std::move(path)) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) Log::Error("Cannot create the data folder " + root + ": " + ec.message());
}

std::string DataFolder::FullPath(std::string_view name) const {
    if (!IsSet()) return {};
    std::string n(name);
    if (n.empty() || n.front() != '/') n.insert(n.begin(), '/');
    return root + n;
}

bool DataFolder::Exists(std::string_view name) const {
    if (!IsSet()) return false;
    std::error_code ec;
    return std::filesystem::is_regular_file(FullPath(name), ec);
}

std::optional<std::string> DataFolder::Read(std::string_view name) const {
    RT_CHECK(IsSet(), "no data folder to read " + std::string(name) + " from", std::nullopt);
    return ReadFile(FullPath(name));
}

bool DataFolder::Write(std::string_view name, std::string_view bytes) const {
    RT_CHECK(IsSet(), "no data folder to write " + std::string(name) + " to", false);
    return WriteFileAtomic(FullPath(name), bytes);
}

bool DataFolder::Remove(std::string_view name) const {
    if (!IsSet()) return false;
    std::error_code ec;
    return std::filesystem::remove(FullPath(name), ec);
}

bool DataFolder::Rename(std::string_view from, std::string_view to) const {
    RT_CHECK(IsSet(), "no data folder to rename " + std::string(from) + " in", false);
    std::error_code ec;
    std::filesystem::rename(FullPath(from), FullPath(to), ec);
    if (ec) Log::Error("Cannot rename " + std::string(from) + ": " + ec.message());
    return !ec;
}

void DataFolder::SetBeforeRenameHook(BeforeRename hook) { beforeRenameHook = std::move(hook); }

std::optional<std::string> DataFolder::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream out;
    out << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(out).str();
}

bool DataFolder::WriteFileAtomic(const std::string& path, std::string_view bytes) {
    const std::string temp = path + ".tmp";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        Log::Error("Cannot write " + path + ": " + std::strerror(errno));
        return false;
    }
    const char* p = bytes.data();
    size_t left = bytes.size();
    bool ok = true;
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    if (ok && ::fsync(fd) != 0) ok = false;
    if (::close(fd) != 0) ok = false;
    if (!ok) {
        Log::Error("Cannot write " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    if (beforeRenameHook && !beforeRenameHook(temp)) return false;
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        Log::Error("Cannot replace " + path + ": " + std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace rt
