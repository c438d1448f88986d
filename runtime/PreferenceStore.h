#pragma once
// Key/value preferences (int, float, string), kept as a JSON file in the data folder.
#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace rt {

class PreferenceStore {
public:
    /// An empty path keeps the store in memory only.
    explicit PreferenceStore(std::string filePath = {});

    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);

    /// The preferences are a few short values; a larger file is not ours.
    static constexpr size_t kMaxFileBytes = 256u << 10;

    /// Replaces the values by those of a preferences text: the number of entries that could
    /// not be read, or -1 (with `why`) when the text is not a preferences file at all.
    int LoadText(std::string_view text, std::string& why);

    /// Writes the store atomically when it changed since the last flush.
    bool Flush();

private:
    using Value = std::variant<int, float, std::string>;
    void Load();
    std::string path;
    std::map<std::string, Value> values;
    bool dirty = false;
};

}  // namespace rt
