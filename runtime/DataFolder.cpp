#include "runtime/DataFolder.h"

#include <fcntl.h>
#include <unistd.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <utility>

#include "formats/time/UtcStamp.h"
#include "runtime/Check.h"
#include "runtime/Log.h"
#include "runtime/WriteBehind.h"

namespace rt {
namespace {

namespace fs = std::filesystem;

// DamagedName writes this and CopiesOf looks for it; copies made under another marker would no
// longer be listed or pruned.
constexpr std::string_view kDamagedMarker = ".damaged-";

// "20261223T215324.123Z": sorts by time as text.
std::string Stamp() { return veltrane::timestamp::UtcStampNow(veltrane::timestamp::Style::Basic); }

bool IsThere(const std::string& path) {
    struct stat st {};
    // lstat looks at a link itself, so even a link with no target counts as there and its name is
    // not taken as free.
    return ::lstat(path.c_str(), &st) == 0;
}

// A damaged copy's stamp, as DamagedName writes it: digits, 'T', '.', 'Z', '-'.
bool IsStamp(std::string_view s) {
    // Stamp writes 20 characters: 8 digits, T, 6 digits, a dot, 3 digits and Z. A number added by
    // DamagedName only makes it longer.
    if (s.size() < 20) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return (c >= '0' && c <= '9') || c == 'T' || c == '.' || c == 'Z' || c == '-'; });
}

// Where a copy stands in time: its stamp, then its number within that millisecond ("-n", none
// for the first), compared as a number so that "-10" comes after "-9".
std::pair<std::string_view, int> CopyOrder(std::string_view stampAndNumber) {
    const std::string_view stamp = stampAndNumber.substr(0, 20);
    int number = 1;
    if (stampAndNumber.size() > 21) number = std::atoi(std::string(stampAndNumber.substr(21)).c_str());
    return {stamp, number};
}

// The leaf names of the damaged copies of path, oldest first.
std::vector<std::string> CopiesOf(const std::string& path) {
    const fs::path p(path);
    const std::string prefix = p.filename().string() + std::string(kDamagedMarker);
    std::vector<std::string> copies;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(p.parent_path(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(prefix, 0) == 0 && IsStamp(std::string_view(name).substr(prefix.size()))) copies.push_back(name);
    }
    std::sort(copies.begin(), copies.end(), [&](const std::string& a, const std::string& b) {
        return CopyOrder(std::string_view(a).substr(prefix.size())) <
               CopyOrder(std::string_view(b).substr(prefix.size()));
    });
    return copies;
}

// A fresh "<path>.damaged-<stamp>[-n]" that no file (nor any companion) takes yet, and that comes
// after every copy kept already: a name freed by pruning within the same millisecond is not
// taken again, or the newest copy would sort as the oldest and be the next one pruned.
std::string DamagedName(const std::string& path, const std::vector<std::string>& companions) {
    const std::string stamp = Stamp();
    const std::string base = path + std::string(kDamagedMarker) + stamp;
    const std::string prefix = fs::path(path).filename().string() + std::string(kDamagedMarker);
    int n = 1;
    for (const std::string& copy : CopiesOf(path)) {
        const auto [copyStamp, copyNumber] = CopyOrder(std::string_view(copy).substr(prefix.size()));
        if (copyStamp == stamp) n = std::max(n, copyNumber + 1);
    }
    for (;; ++n) {
        const std::string candidate = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = IsThere(candidate);
        for (const std::string& c : companions) taken = taken || IsThere(candidate + c);
        if (!taken) return candidate;
    }
}

// Cuts a kept copy to keepBytes; a copy that is not a regular file holds no bytes to cut.
void CutTo(const std::string& path, size_t keepBytes) {
    // O_NOFOLLOW keeps a link's target from being cut, and O_NONBLOCK keeps the open from waiting
    // on a pipe that has no reader.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && static_cast<unsigned long long>(st.st_size) > keepBytes) {
        if (::ftruncate(fd, static_cast<off_t>(keepBytes)) == 0)
            Log::Error("Kept only the first " + std::to_string(keepBytes) + " of " + std::to_string(st.st_size) +
                       " bytes of " + path);
    }
    ::close(fd);
}

// Removes the oldest copies of path beyond `keep`, with their companions.
void PruneDamaged(const std::string& path, const std::vector<std::string>& companions, size_t keep) {
    const fs::path p(path);
    const std::vector<std::string> copies = CopiesOf(path);
    if (copies.size() <= keep) return;
    // Written as a sum because the sizes are unsigned. With 5 copies and keep 3, i takes 0 and 1,
    // the two oldest.
    for (size_t i = 0; i + keep < copies.size(); ++i) {
        const std::string old = (p.parent_path() / copies[i]).string();
        ::unlink(old.c_str());
        // Not every copy has each companion, so a failed unlink is ignored.
        for (const std::string& c : companions) ::unlink((old + c).c_str());
        Log::Info("Removed the oldest damaged copy " + copies[i]);
    }
}

std::string Leaf(const std::string& path) { return fs::path(path).filename().string(); }

// Names are fixed by the game ("/localUser.user"); one that climbs out of the folder is a bug.
bool InsideFolder(std::string_view name) {
    // Whole segments are compared: "/x/../y" splits into "", "x" and ".." and is refused there,
    // while "a..b" is one segment and passes.
    std::string_view rest = name;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view segment = rest.substr(0, slash);
        if (segment == "..") return false;
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    return true;
}

}  // namespace

// An empty variable counts as unset. With neither variable, the folder is relative to the
// directory the program was started in.
std::string DataFolder::DefaultPath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/veltrane";
    if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/veltrane";
    return ".veltrane";
}

// Trailing slashes go so that FullPath can join with a single one; a lone "/" stays. A folder that
// cannot be created is only logged, and the object is still constructed.
DataFolder::DataFolder(std::string path) : root(std::move(path)) {
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::error_code ec;
    fs::create_directories(root, ec);
    if (ec) Log::Error("Cannot create the data folder " + root + ": " + ec.message());
}

// Names work with or without the leading slash: under the root "/data", both "a.user" and
// "/a.user" give "/data/a.user". Nothing is checked here, so callers test InsideFolder themselves.
std::string DataFolder::FullPath(std::string_view name) const {
    if (!IsSet()) return {};
    std::string n(name);
    if (n.empty() || n.front() != '/') n.insert(n.begin(), '/');
    return root + n;
}

bool DataFolder::Exists(std::string_view name) const {
    Settle();
    if (!IsSet()) return false;
    std::error_code ec;
    return fs::is_regular_file(FullPath(name), ec);
}

safefile::ReadResult DataFolder::ReadChecked(std::string_view name, size_t maxBytes) const {
    Settle();
    safefile::ReadResult refused;
    RT_CHECK(IsSet(), "no data folder to read " + std::string(name) + " from", refused);
    if (!InsideFolder(name)) {
        refused.error = "the name leaves the data folder";
        return refused;
    }
    return safefile::ReadRegular(FullPath(name), maxBytes);
}

// Drops the reason for a failure; ReadChecked keeps it.
std::optional<std::string> DataFolder::Read(std::string_view name, size_t maxBytes) const {
    auto r = ReadChecked(name, maxBytes);
    if (!r) return std::nullopt;
    return std::move(r.bytes);
}

bool DataFolder::Write(std::string_view name, std::string_view bytes, mode_t mode) const {
    Settle();
    RT_CHECK(IsSet(), "no data folder to write " + std::string(name) + " to", false);
    if (!InsideFolder(name)) {
        Log::Error("Cannot write " + std::string(name) + ": the name leaves the data folder");
        return false;
    }
    const std::string path = FullPath(name);
    // A folder no rename can replace would keep the record from ever being saved.
    if (std::error_code ec; fs::is_directory(fs::symlink_status(path, ec)))
        SetAsidePath(path, "a folder stands in its place");
    std::string error;
    bool noSpace = false;
    if (safefile::WriteAtomic(path, bytes, mode, error, &noSpace)) return true;
    Log::Error("Cannot write " + path + ": " + error);
    NoteFailure(noSpace);
    return false;
}

void DataFolder::NoteFailure(bool noSpace) const {
    if (noSpace) trouble->noSpace = true;
}

bool DataFolder::TakeNoSpaceNotice() const { return trouble->noSpace.load() && !trouble->told.exchange(true); }

bool DataFolder::Append(std::string_view name, std::string_view bytes, size_t rotateAt, mode_t mode) const {
    Settle();
    RT_CHECK(IsSet(), "no data folder to append " + std::string(name) + " to", false);
    if (!InsideFolder(name)) return false;
    const std::string path = FullPath(name);
    std::string error;
    int fd = safefile::OpenForAppend(path, mode, error);
    if (fd >= 0 && rotateAt > 0) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && static_cast<unsigned long long>(st.st_size) + bytes.size() > rotateAt &&
            st.st_size > 0) {
            ::close(fd);
            ::rename(path.c_str(), (path + ".1").c_str());
            fd = safefile::OpenForAppend(path, mode, error);
        }
    }
    if (fd < 0) {
        Log::Error("Cannot append to " + std::string(name) + ": " + error);
        return false;
    }
    const bool ok = safefile::WriteAll(fd, bytes);
    const int why = errno;
    ::close(fd);
    if (!ok) {
        Log::Error("Cannot append to " + std::string(name) + ": " + std::strerror(why));
        NoteFailure(safefile::NoSpaceLeft(why));
    }
    return ok;
}

void DataFolder::WriteBehindOn() {
    if (!behind) behind = std::make_shared<WriteBehind>();
}

bool DataFolder::WriteSoon(std::string_view name, std::string bytes, std::string failure) const {
    if (!behind || !IsSet() || !InsideFolder(name)) {
        const bool ok = Write(name, bytes);
        if (!ok) Log::Error(failure);
        return ok;
    }
    behind->Replace(FullPath(name), std::move(bytes), 0644, std::move(failure));
    return true;
}

bool DataFolder::AppendSoon(std::string_view name, std::string bytes, std::string failure) const {
    if (!behind || !IsSet() || !InsideFolder(name)) {
        const bool ok = Append(name, bytes);
        if (!ok) Log::Error(failure);
        return ok;
    }
    behind->Append(FullPath(name), std::move(bytes), 0644, std::move(failure));
    return true;
}

void DataFolder::Settle() const {
    if (behind) behind->Settle();
}

bool DataFolder::Remove(std::string_view name) const {
    Settle();
    if (!IsSet() || !InsideFolder(name)) return false;
    std::error_code ec;
    return fs::remove(FullPath(name), ec);
}

bool DataFolder::Rename(std::string_view from, std::string_view to) const {
    Settle();
    RT_CHECK(IsSet(), "no data folder to rename " + std::string(from) + " in", false);
    if (!InsideFolder(from) || !InsideFolder(to)) return false;
    std::error_code ec;
    fs::rename(FullPath(from), FullPath(to), ec);
    if (ec) Log::Error("Cannot rename " + std::string(from) + ": " + ec.message());
    return !ec;
}

std::optional<std::string> DataFolder::SetAside(std::string_view name, std::string_view why,
                                                const std::vector<std::string>& companions, size_t keepBytes) const {
    Settle();
    if (!IsSet() || !InsideFolder(name)) return std::nullopt;
    auto kept = SetAsidePath(FullPath(name), why, companions, keepBytes);
    if (kept) kept = "/" + *kept;
    return kept;
}

std::optional<std::string> DataFolder::SetAsidePath(const std::string& path, std::string_view why,
                                                    const std::vector<std::string>& companions, size_t keepBytes) {
    if (!IsThere(path)) return std::nullopt;
    if (safefile::DeniedToUs(path)) {
        // Not damage: the file is another user's, or its mode forbids reading. It stays.
        Log::Error(Leaf(path) + " cannot be read by this user (permission denied; " + std::string(why) +
                   "): left as it is, and not saved while that lasts");
        return std::nullopt;
    }
    const std::string copy = DamagedName(path, companions);
    // rename moves a link itself, never its target.
    if (::rename(path.c_str(), copy.c_str()) != 0) {
        Log::Error("Cannot set " + Leaf(path) + " aside (" + std::string(why) + "): " + std::strerror(errno));
        return std::nullopt;
    }
    CutTo(copy, keepBytes);
    for (const std::string& c : companions) {
        if (IsThere(path + c) && ::rename((path + c).c_str(), (copy + c).c_str()) == 0) CutTo(copy + c, keepBytes);
    }
    safefile::SyncFolder(fs::path(path).parent_path().string());
    Log::Error(Leaf(path) + " cannot be used (" + std::string(why) + "); kept as " + Leaf(copy));
    PruneDamaged(path, companions, kDamagedCopies);
    return Leaf(copy);
}

std::optional<std::string> DataFolder::KeepCopy(std::string_view name, std::string_view why, size_t keepBytes) const {
    Settle();
    if (!IsSet() || !InsideFolder(name)) return std::nullopt;
    auto kept = KeepCopyPath(FullPath(name), why, keepBytes);
    if (kept) kept = "/" + *kept;
    return kept;
}

// Unlike SetAsidePath, leaves the original where it is, for a file that is still partly usable. If
// the read fails, no copy is made.
std::optional<std::string> DataFolder::KeepCopyPath(const std::string& path, std::string_view why, size_t keepBytes) {
    auto bytes = safefile::ReadRegular(path, keepBytes);
    if (!bytes) return std::nullopt;
    const std::string copy = DamagedName(path, {});
    std::string error;
    if (!safefile::WriteAtomic(copy, bytes.bytes, 0600, error)) {
        Log::Error("Cannot keep a copy of " + Leaf(path) + ": " + error);
        return std::nullopt;
    }
    Log::Error(Leaf(path) + " is partly unreadable (" + std::string(why) + "); kept a copy as " + Leaf(copy));
    PruneDamaged(path, {}, kDamagedCopies);
    return Leaf(copy);
}

std::vector<std::string> DataFolder::DamagedCopies(std::string_view name) const {
    Settle();
    std::vector<std::string> copies = CopiesOf(FullPath(name));
    for (std::string& c : copies) c.insert(c.begin(), '/');
    return copies;
}

size_t DataFolder::RemoveStaleTemporaries() const {
    Settle();
    size_t removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.find(safefile::kTempMarker) == std::string::npos) continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    if (removed) Log::Info("Removed " + std::to_string(removed) + " unfinished temporary files");
    return removed;
}

size_t DataFolder::RemoveMatching(std::string_view prefix, std::string_view suffix, std::string_view keep) const {
    Settle();
    std::string start(prefix);
    if (!start.empty() && start.front() == '/') start.erase(0, 1);
    std::string kept(keep);
    if (!kept.empty() && kept.front() == '/') kept.erase(0, 1);
    size_t removed = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const std::string name = entry.path().filename().string();
        if (name == kept || name.size() < start.size() + suffix.size()) continue;
        if (name.rfind(start, 0) != 0 || name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        if (::unlink(entry.path().c_str()) == 0) ++removed;
    }
    return removed;
}

void DataFolder::SetBeforeRenameHook(BeforeRename hook) { safefile::SetBeforeRenameHook(std::move(hook)); }

std::optional<std::string> DataFolder::ReadFile(const std::string& path, size_t maxBytes) {
    auto r = safefile::ReadRegular(path, maxBytes);
    if (!r) return std::nullopt;
    return std::move(r.bytes);
}

bool DataFolder::WriteFileAtomic(const std::string& path, std::string_view bytes, mode_t mode) {
    std::string error;
    // The mode and the error text pass through safefile; only a failure is logged here.
    if (safefile::WriteAtomic(path, bytes, mode, error)) return true;
    Log::Error("Cannot write " + path + ": " + error);
    return false;
}

}  // namespace rt
