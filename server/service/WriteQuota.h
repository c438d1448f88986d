#pragma once
// What one request may write and what one account may keep, so that a single account can neither
// fill the disk nor hold the one write lock for long: leaves and bytes per request (counted before
// the write begins) and bytes under the account's own data, "users/<uid>".
#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "server/dialect/ApiError.h"
#include "server/dialect/Path.h"

namespace vs {

using Json = nlohmann::json;

/// The location under which each account's own data lives, one child per uid.
inline constexpr const char* kOwnDataRoot = "users";

/// Leaves and bytes as the store keeps them: each leaf's full path and its JSON text.
struct StoredSize {
    std::uint64_t leaves = 0;
    std::uint64_t bytes = 0;
};

/// Adds the size of `value` stored at `at`; stops early once the leaves pass `stopAfterLeaves`.
void AddStoredSize(const Path& at, const Json& value, StoredSize& size, std::uint64_t stopAfterLeaves = UINT64_MAX);

/// The accounts whose own data a write of `value` at `path` changes.
void AccountsWritten(const Path& path, const Json& value, std::set<std::string>& out);

/// The per-request limit's error (0 disables a limit), or none.
std::optional<ApiError> RequestTooBig(const StoredSize& size, std::uint64_t maxLeaves, std::uint64_t maxBytes);

/// The quota's error when an account's data grows past it; a write that does not make the data
/// larger (a delete, a shorter value) always passes, so a full account can make room.
std::optional<ApiError> OverQuota(const StoredSize& before, const StoredSize& after, std::uint64_t quota);

}  // namespace vs
