#pragma once
// The tree's rules for values, shared by every store of the tree: what a written value
// becomes, and how an ordered query sorts and cuts the children.
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

#include "profile/cloud/BoardRank.h"
#include "profile/cloud/DataSnapshot.h"
#include "profile/cloud/DatabaseReference.h"

namespace veltrane::cloud {

/// Deepest subtree accepted below the written node.
inline constexpr int kMaxTreeDepth = 32;
/// The largest JSON text a write takes.
inline constexpr std::size_t kMaxJsonTextBytes = 1u << 20;

/// The value as the tree holds it: nulls and empty objects are absent, arrays become
/// objects keyed "0", "1", ... False with a message when a key is unusable or it is too deep.
bool NormalizeTree(const nlohmann::json& in, nlohmann::json& out, std::string& error);

/// The snapshot of an ordered query on the node `key` holding `node`: the last `limit`
/// children sorted ascending by their child `orderByChild` (those without it first, then
/// false, true, numbers, texts, objects), equal values by key.
DataSnapshot OrderedChildren(const std::string& key, const nlohmann::json& node, const std::string& orderByChild,
                             std::size_t limit);
/// The same for a whole query: its bounds, and its first or last `limit` children.
DataSnapshot OrderedChildren(const nlohmann::json& node, const Query& query);

/// Where `value`, held by the child `key`, stands among the children of `node` in that order:
/// the children after it (a higher value, or the same value and a later key) and the count.
BoardRank RankAmong(const nlohmann::json& node, const std::string& orderByChild, const nlohmann::json& value,
                    const std::string& key);

}  // namespace veltrane::cloud
