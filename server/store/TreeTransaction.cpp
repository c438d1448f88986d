#include "server/store/TreeStore.h"

#include <algorithm>

#include "server/dialect/Body.h"
#include "server/dialect/Ordering.h"

namespace vs {

static constexpr std::size_t kMaxWrittenPaths = 64;

static std::string ChildOf(const std::string& parent, const std::string& key) { return parent + "/" + key; }

// Adds one leaf of the value stored at base; false when the leaf is the whole value.
static bool AddLeaf(Json& out, const std::string& base, const std::string& leafPath, const std::string& valueJson) {
    Json leaf = Json::parse(valueJson, nullptr, false);
    if (leaf.is_discarded()) throw StoreError("damaged value at " + leafPath);
    if (leafPath.size() == base.size()) {
        out = std::move(leaf);
        return false;
    }
    SetValueAt(out, SplitStoragePath(std::string_view(leafPath).substr(base.size())), leaf);
    return true;
}

Json TreeTransaction::Read(const Path& path) {
    std::string base = StoragePath(path);
    Json out;
    for (const auto& [leafPath, valueJson] : LeavesUnder(base))
        if (!AddLeaf(out, base, leafPath, valueJson)) break;
    return out;
}

std::vector<std::pair<std::string, Json>> TreeTransaction::QueryIndexValues(const Path& location,
                                                                            const std::string& child,
                                                                            const IndexRange& range) {
    const std::string base = StoragePath(location);
    std::vector<std::pair<std::string, Json>> out;
    bool whole = false;  // the current child's value is one leaf: nothing more belongs to it
    for (const auto& leaf : IndexedLeaves(child, base, range)) {
        if (out.empty() || out.back().first != leaf.key) {
            out.emplace_back(leaf.key, Json());
            whole = false;
        }
        if (!whole) whole = !AddLeaf(out.back().second, ChildOf(base, leaf.key), leaf.path, leaf.valueJson);
    }
    return out;
}

void TreeTransaction::ReplaceLeavesUnder(const std::string& path,
                                         const std::vector<std::pair<std::string, std::string>>& leaves) {
    DeleteLeavesUnder(path);
    for (const auto& [leaf, valueJson] : leaves) InsertLeaf(leaf, valueJson);
}

std::vector<TreeTransaction::IndexedLeaf> TreeTransaction::IndexedLeaves(const std::string& child,
                                                                         const std::string& location,
                                                                         const IndexRange& range) {
    std::vector<IndexedLeaf> out;
    for (auto& key : IndexKeys(child, location, range))
        for (auto& [path, value] : LeavesUnder(ChildOf(location, key))) out.push_back({key, path, value});
    return out;
}

std::uint64_t TreeTransaction::CountIndex(const Path& location, const std::string& child, const IndexRange& range) {
    return CountIndexRows(child, StoragePath(location), range);
}

std::vector<std::pair<std::string, std::uint64_t>> TreeTransaction::IndexValueCounts(const Path& location,
                                                                                     const std::string& child) {
    return IndexValueRows(child, StoragePath(location));
}

bool TreeTransaction::Exists(const Path& path) { return AnyLeafUnder(StoragePath(path)); }

// A pattern segment starting with $ matches any key; count must not exceed the length of either
// path.
static bool PatternMatches(const Path& pattern, const Path& path, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        if (pattern[i][0] != '$' && pattern[i] != path[i]) return false;
    return true;
}

// The parse result is dereferenced unchecked, so a declared child must be ".value" or a valid
// relative path.
static Path ChildPath(const std::string& child) { return child == ".value" ? Path{} : *ParseRelativePath(child); }

void TreeTransaction::PutEntry(const IndexSpec& decl, const Path& location, const std::string& key,
                               const Json& childValue) {
    PutIndexRow(decl.child, StoragePath(location), key, ValueSortBytes(ValueAt(childValue, ChildPath(decl.child))),
                KeySortBytes(key));
}

// Every location below `at` (whose value is `value`) that matches the pattern gets its rows.
void TreeTransaction::AddEntriesFrom(const IndexSpec& decl, const Path& at, const Json& value) {
    if (!value.is_object()) return;
    // At the pattern's full depth each key of the object becomes one row; above it the walk
    // descends.
    if (at.size() == decl.pattern.size()) {
        for (auto it = value.begin(); it != value.end(); ++it) PutEntry(decl, at, it.key(), it.value());
        return;
    }
    const std::string& next = decl.pattern[at.size()];
    Path child = at;
    child.emplace_back();
    for (auto it = value.begin(); it != value.end(); ++it) {
        if (next[0] != '$' && next != it.key()) continue;
        child.back() = it.key();
        AddEntriesFrom(decl, child, it.value());
    }
}

// The longest storage path of a leaf of value placed at a path of baseBytes.
static std::size_t LongestLeafPath(std::size_t baseBytes, const Json& value) {
    if (!value.is_object()) return baseBytes;
    std::size_t longest = baseBytes;
    for (auto it = value.begin(); it != value.end(); ++it)
        longest = std::max(longest, LongestLeafPath(baseBytes + 1 + it.key().size(), it.value()));
    return longest;
}

void TreeTransaction::Write(const Path& path, const Json& value) {
    std::string target = StoragePath(path);
    if (LongestLeafPath(target.size(), value) > kMaxLeafPathBytes)
        throw PathTooLong("a leaf's path is longer than " + std::to_string(kMaxLeafPathBytes) + " bytes");
    // Past a few paths a transaction (an import) says "everything": kept answers go, and the
    // record of what it wrote stays small.
    if (!written.everything) written.paths.push_back(target);
    if (written.paths.size() > kMaxWrittenPaths) written = TreeChange::Everything();
    // A primitive on the way down becomes an object.
    std::string ancestor;
    DeleteLeaf(ancestor);
    for (std::size_t i = 0; i + 1 < path.size(); ++i) {
        ancestor = ChildOf(ancestor, path[i]);
        DeleteLeaf(ancestor);
    }
    struct Walker {
        std::vector<std::pair<std::string, std::string>> leaves;
        void Run(const std::string& at, const Json& v) {
            if (v.is_object()) {
                for (auto it = v.begin(); it != v.end(); ++it) Run(ChildOf(at, it.key()), it.value());
            } else if (!v.is_null()) {
                leaves.emplace_back(at, v.dump());
            }
        }
    } walker;
    walker.Run(target, value);
    ReplaceLeavesUnder(target, walker.leaves);

    // Index rows: the child that changed under an indexed location, or everything below the write.
    std::vector<const IndexSpec*> rebuild;
    for (const auto& decl : declaredIndexes) {
        const Path& p = decl.pattern;
        if (path.size() > p.size() && PatternMatches(p, path, p.size())) {
            Path location(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(p.size()));
            const std::string& key = path[p.size()];
            Path childPath = Concat(location, {key});
            // A write of the child itself says all there is (a value in stored form holds no
            // empty objects); one below it reads the child as the write leaves it.
            const bool wholeChild = path.size() == p.size() + 1;
            if (wholeChild ? value.is_null() : !Exists(childPath)) {
                DeleteIndexRow(decl.child, StoragePath(location), key);
            } else {
                Json childValue = wholeChild               ? ValueAt(value, ChildPath(decl.child))
                                  : decl.child == ".value" ? Read(childPath)
                                                           : Read(Concat(childPath, ChildPath(decl.child)));
                PutIndexRow(decl.child, StoragePath(location), key, ValueSortBytes(childValue), KeySortBytes(key));
            }
        } else if (path.size() <= p.size() && PatternMatches(p, path, path.size())) {
            DeleteIndexRowsUnder(decl.child, target);
            rebuild.push_back(&decl);
        }
    }
    for (const IndexSpec* decl : rebuild) AddEntriesFrom(*decl, path, value);
}

std::vector<std::string> TreeTransaction::QueryIndex(const Path& location, const std::string& child,
                                                     const IndexRange& range) {
    return IndexKeys(child, StoragePath(location), range);
}

std::vector<Path> TreeTransaction::LocationsKeyedBy(const std::string& topPrefix, const std::string& key) {
    std::vector<Path> out;
    if (topPrefix.empty() || static_cast<unsigned char>(topPrefix.back()) == 0xFF) return out;
    // Every top-level name that begins with the prefix: "/prefix" up to "/prefiy".
    std::string from = "/" + topPrefix, below = from;
    below.back() = static_cast<char>(below.back() + 1);
    for (const auto& leaf : LeafPathsContaining(from, below, "/" + key)) {
        Path segments = SplitStoragePath(leaf);
        for (std::size_t depth : {std::size_t{1}, std::size_t{2}}) {
            if (segments.size() <= depth || segments[depth] != key) continue;
            Path location(segments.begin(), segments.begin() + static_cast<std::ptrdiff_t>(depth) + 1);
            if (out.empty() || out.back() != location) out.push_back(std::move(location));
            break;
        }
    }
    return out;
}

void TreeTransaction::RebuildIndexes(const std::vector<IndexSpec>& newSpecs) {
    written.everything = true;
    DeleteAllIndexRows();
    Json root = Read({});
    for (const auto& decl : newSpecs) AddEntriesFrom(decl, {}, root);
    SetStoredIndexSpecs(newSpecs);
}

std::unique_ptr<TreeTransaction> TreeStore::BeginWrite(const std::vector<Path>&, const std::vector<Path>&) {
    return Begin(true);
}

void TreeStore::WatchChanges(std::function<void(const TreeChange&)> w) { watcher = std::move(w); }

void TreeStore::UseIndexes(const std::vector<IndexSpec>& specs) {
    indexSpecs = specs;
    auto tx = BeginWrite({Path{}});
    if (tx->StoredIndexSpecs() != specs) {
        tx->RebuildIndexes(specs);
        tx->Commit();
    }
}

}  // namespace vs
