#pragma once
// An operator's import of the whole tree from a JSON file, read as it streams in: each entry of
// a top-level node (a board's entry, a user's folder) is built and written on its own, so a file
// of a million entries takes the memory of one entry, not of the whole tree.
#include <istream>
#include <optional>
#include <string>

#include "server/store/TreeStore.h"

namespace vs {

/// Replaces the tree in tx with the JSON document `in` holds; on an error (bad JSON, a bad key)
/// says what is wrong, and the caller leaves tx uncommitted.
std::optional<std::string> ImportTree(std::istream& in, TreeTransaction& tx);

}  // namespace vs
