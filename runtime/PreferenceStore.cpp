#include "runtime/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include "runtime/DataFolder.h"
#include "runtime/Log.h"

namespace rt {

PreferenceStore::PreferenceStore(std::string filePath) : path(std::move(filePath)) { Load(); }

void PreferenceStore::Load() {
    if (path.empty()) return;
    auto text = DataFolder::ReadFile(path);
    if (!text) return;
    auto doc = nlohmann::json::parse(*text, nullptr, false);
    if (!doc.is_object()) {
        Log::Error("Preferences file is damaged, starting with defaults: " + path);
        return;
    }
    // Each entry is {"i": int} | {"f": float} | {"s": string}, so the type survives the file.
    for (auto& [key, entry] : doc.items()) {
        if (!entry.is_object() || entry.size() != 1) continue;
        if (auto it = entry.find("i"); it != entry.end() && it->is_number_integer()) values[key] = it->get<int>();
        else if (auto f = entry.find("f"); f != entry.end() && f->is_number()) values[key] = f->get<float>();
        else if (auto s = entry.find("s"); s != entry.end() && s->is_string()) values[key] = s->get<std::string>();
    }
}

bool PreferenceStore::HasKey(const std::string& key) const { return values.count(key) != 0; }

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

void PreferenceStore::SetInt(const std::string& key, int value) { values[key] = value; dirty = true; }
void PreferenceStore::SetFloat(const std::string& key, float value) { values[key] = value; dirty = true; }
void PreferenceStore::SetString(const std::string& key, const std::string& value) { values[key] = value; dirty = true; }
void PreferenceStore::DeleteKey(const std::string& key) { dirty |= values.erase(key) != 0; }

bool PreferenceStore::Flush() {
    if (path.empty() || !dirty) return true;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& [key, value] : values) {
        if (auto* i = std::get_if<int>(&value)) doc[key] = {{"i", *i}};
        else if (auto* f = std::get_if<float>(&value)) doc[key] = {{"f", *f}};
        else doc[key] = {{"s", std::get<std::string>(value)}};
    }
    if (!DataFolder::WriteFileAtomic(path, doc.dump())) return false;
    dirty = false;
    return true;
}

}  // namespace rt
