#pragma once
// A node of the database tree, addressed by its path segments from the root, and the ordered
// query on its children. Segments are checked when a reference is built, so text from outside
// (a user id, a name) can never address another node than the one meant.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::cloud {

/// Longest segment accepted, in bytes.
inline constexpr std::size_t kMaxSegmentBytes = 768;

/// Empty when the segment is usable as a key; else why not.
std::string CheckPathSegment(std::string_view segment);

class DatabaseReference {
public:
    /// The root of the tree.
    DatabaseReference() = default;

    /// The child named `segment`. An unusable segment gives an invalid reference: every
    /// request on it (and on anything built from it) fails without touching the tree.
    DatabaseReference Child(std::string_view segment) const;
    /// The descendant at "a/b/c", one checked segment at a time (a board with a day under it).
    DatabaseReference ChildPath(std::string_view path) const;

    const std::vector<std::string>& Segments() const { return segments; }
    bool IsRoot() const { return segments.empty(); }
    /// The last segment; empty for the root.
    std::string Key() const { return segments.empty() ? std::string() : segments.back(); }
    bool Valid() const { return error.empty(); }
    const std::string& Error() const { return error; }
    /// "/a/b" (the root is ""); for log lines and as a storage key.
    std::string PathText() const;

private:
    std::vector<std::string> segments;
    std::string error;
};

/// The last `limit` children of `ref` sorted ascending by the value of their child `orderByChild`:
/// children without it first, then by value, equal values by key.
struct Query {
    DatabaseReference ref;
    std::string orderByChild;
    std::size_t limit = 0;
    /// A score and the key holding it, as a bound of the children taken.
    struct Bound {
        std::int64_t value = 0;
        std::string key;
    };
    /// Only the children from this (value, key) on, or up to it, both included.
    std::optional<Bound> startAt, endAt;
    /// The first `limit` children of the range rather than the last.
    bool first = false;

    /// Empty when the query is usable; else why not.
    std::string Check() const;
};

inline Query OrderByChildLimitToLast(DatabaseReference ref, std::string_view child, std::size_t n) {
    return Query{std::move(ref), std::string(child), n, std::nullopt, std::nullopt, false};
}

/// The `n` children just above (value, key) in the order, and that child itself: the rows over a
/// player's own on a board, the own one first.
inline Query AtAndAbove(DatabaseReference ref, std::string_view child, std::int64_t value, std::string key,
                        std::size_t n) {
    return Query{std::move(ref), std::string(child), n + 1, Query::Bound{value, std::move(key)}, std::nullopt, true};
}
/// The `n` children just below (value, key), and that child itself, last.
inline Query AtAndBelow(DatabaseReference ref, std::string_view child, std::int64_t value, std::string key,
                        std::size_t n) {
    return Query{std::move(ref), std::string(child), n + 1, std::nullopt, Query::Bound{value, std::move(key)}, false};
}

}  // namespace veltrane::cloud
