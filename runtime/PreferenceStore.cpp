/*
 * Keeps typed preferences in memory, fills them from a JSON file on construction and writes them
 * back on Flush. Setters and deletions change only the map and the dirty flag, so nothing reaches
 * the disk until Flush runs. Loading tells an unusable document from one with some bad entries,
 * and preserves the old file in both cases before a later flush can replace it.
 */
#include "runtime/PreferenceStore.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include <nlohmann/json.hpp>

#include "runtime/DataFolder.h"
#include "runtime/JsonLimits.h"
#include "runtime/Log.h"
#include "runtime/SafeFile.h"

namespace rt {
namespace {

// Expects an integer value. Unsigned values are compared as uint64_t first, because one above the
// int64_t range could turn negative and pass: 3000000000 is refused here, while -5 takes the
// signed check.
bool FitsInt(const nlohmann::json& v) {
    if (v.is_number_unsigned()) return v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
    const auto i = v.get<int64_t>();
    return i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max();
}

// A double beyond the float range has no float value (the conversion would be undefined).
bool FitsFloat(const nlohmann::json& v) {
    // 1e39 is a finite double but exceeds the largest float, about 3.4e38, so it is refused.
    const double d = v.get<double>();
    return std::isfinite(d) && std::fabs(d) <= static_cast<double>(std::numeric_limits<float>::max());
}

}  // namespace

PreferenceStore::PreferenceStore(std::string filePath) : path(std::move(filePath)) { Load(); }

void PreferenceStore::Load() {
    // An empty path makes a memory-only store; Flush then reports success without writing.
    if (path.empty()) return;
    auto read = safefile::ReadRegular(path, kMaxFileBytes);
    if (read.status == safefile::ReadStatus::Missing) return;
    std::string why = read.error;
    // A failed read and an unusable document both end as -1; zero or more counts the entries
    // skipped.
    const int unreadable = read ? LoadText(read.bytes, why) : -1;
    if (unreadable < 0) {
        // Set aside before the defaults are flushed over it.
        DataFolder::SetAsidePath(path, why);
        Log::Error("Preferences file is damaged, starting with defaults: " + path);
    } else if (unreadable > 0) {
        // The next flush rewrites the file without what could not be read: keep it first.
        DataFolder::KeepCopyPath(path, std::to_string(unreadable) + " preference entries cannot be read");
    }
}

// Returns -1 when the document as a whole is unusable, else the number of entries skipped. The map
// is cleared first, so a failure leaves it empty.
int PreferenceStore::LoadText(std::string_view text, std::string& why) {
    values.clear();
    auto doc = ParseJson<nlohmann::json>(text, {kMaxFileBytes, 4}, why);
    if (doc && !doc->is_object()) {
        why = "not a JSON object";
        return -1;
    }
    if (!doc) return -1;
    // Each entry is {"i": int} | {"f": float} | {"s": string}, so the type survives the file.
    int unreadable = 0;
    for (auto& [key, entry] : doc->items()) {
        // Exactly one tag is required: {"i": 1, "f": 2} is ambiguous and counts as unreadable. For
        // an entry that isn't an object, find gives end(), so it falls through to the count.
        const bool one = entry.is_object() && entry.size() == 1;
        // {"i": 1.5} is refused, while {"f": 2} is accepted below as a float.
        if (auto it = entry.find("i"); one && it != entry.end() && it->is_number_integer() && FitsInt(*it))
            values[key] = it->get<int>();
        else if (auto f = entry.find("f"); one && f != entry.end() && f->is_number() && FitsFloat(*f))
            values[key] = f->get<float>();
        else if (auto s = entry.find("s"); one && s != entry.end() && s->is_string())
            values[key] = s->get<std::string>();
        else
            ++unreadable;
    }
    return unreadable;
}

bool PreferenceStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

// The stored type must match, with no conversion: a key saved by SetFloat gives the fallback here.
int PreferenceStore::GetInt(const std::string& key, int fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* v = std::get_if<int>(&it->second)) return *v;
    return fallback;
}

float PreferenceStore::GetFloat(const std::string& key, float fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* v = std::get_if<float>(&it->second)) return *v;
    return fallback;
}

std::string PreferenceStore::GetString(const std::string& key, const std::string& fallback) const {
    auto it = values.find(key);
    if (it == values.end()) return fallback;
    if (auto* v = std::get_if<std::string>(&it->second)) return *v;
    return fallback;
}

void PreferenceStore::SetInt(const std::string& key, int value) {
    values[key] = value;
    dirty = true;
}
void PreferenceStore::SetFloat(const std::string& key, float value) {
    values[key] = value;
    dirty = true;
}
void PreferenceStore::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    dirty = true;
}
// Uses |= so that deleting an absent key doesn't drop the mark of an earlier unsaved change.
void PreferenceStore::DeleteKey(const std::string& key) { dirty |= values.erase(key) != 0; }

bool PreferenceStore::Flush() {
    if (path.empty() || !dirty) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value))
            doc[key] = {{"i", *i}};
        else if (auto* f = std::get_if<float>(&value))
            doc[key] = {{"f", *f}};
        else
            doc[key] = {{"s", std::get<std::string>(value)}};
    }
    // Invalid UTF-8 in a string is replaced rather than making dump throw. If the write fails,
    // `dirty` stays set and the next Flush tries again.
    if (!DataFolder::WriteFileAtomic(path, doc.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)))
        return false;
    dirty = false;
    return true;
}

}  // namespace rt
