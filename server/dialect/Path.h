#pragma once
// Locations in the tree: a list of keys from the root, their validation and their text forms.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/dialect/ApiError.h"

namespace vs {

using Path = std::vector<std::string>;

inline constexpr std::size_t kMaxKeyBytes = 768;
inline constexpr std::size_t kMaxPathBytes = 768;
/// The storage form of any leaf's path, on every store (PostgreSQL indexes at most ~2.7 kB).
inline constexpr std::size_t kMaxLeafPathBytes = 2048;
/// A leaf may sit at most this many keys below the root.
inline constexpr std::size_t kMaxDepth = 31;

/// Storage form: "/a/b"; the root is the empty text. Keys never hold '/', so a subtree is a
/// byte range of this form.
std::string StoragePath(const Path& path);
/// Inverse of StoragePath.
Path SplitStoragePath(std::string_view text);
/// Shown form for messages: "/a/b", the root "/".
std::string DisplayPath(const Path& path);

bool IsValidUtf8(std::string_view text);
/// A key as the dialect allows it: UTF-8, not empty, none of . $ # [ ] /, no control characters,
/// at most 768 bytes.
bool IsValidKey(std::string_view key);
/// Decodes %XX escapes (and '+' as a space when asked); none on a bad escape.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

/// Splits a decoded relative path ("a/b", "/a/b/") into valid keys; none when a key is invalid
/// or an interior segment is empty.
std::optional<Path> ParseRelativePath(std::string_view text);

bool StartsWith(const Path& path, const Path& prefix);
Path Concat(const Path& a, const Path& b);

}  // namespace vs
