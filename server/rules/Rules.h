#pragma once
// The access rules: a tree mirroring the data, with ".read", ".write", ".validate" and ".indexOn"
// on its nodes and "$name" wildcards. Default deny; ".read"/".write" grant their whole subtree;
// ".validate" must hold everywhere a write leaves data.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/rules/Expression.h"

namespace vs {

/// A declared index: the children of every location matching `pattern` (keys, or "$name" for any
/// key) can be ordered by the value at `child` (a relative path, or ".value" for the child itself).
struct IndexSpec {
    Path pattern;
    std::string child;
    bool operator==(const IndexSpec&) const = default;
};

struct RuleNode {
    std::optional<Expression> read, write, validate;
    std::vector<std::string> indexOn;
    std::map<std::string, RuleNode> children;   // named keys
    std::map<std::string, RuleNode> wildcards;  // "$name" keys
};

class Rules {
public:
    /// Parses a rules document ({"rules": {…}}); none with a one-line reason.
    static std::optional<Rules> Parse(std::string_view text, std::string& error);

    bool CanRead(const Path& path, const RuleContext& context) const;
    /// The write of `path` is allowed (".write" at or above it) and valid (every ".validate" on
    /// its ancestors, itself and the descendants it leaves data in). context.newData must show
    /// the tree after the whole request.
    bool CanWrite(const Path& path, const RuleContext& context) const;

    /// Is the child (relative path text or ".value") indexed under this location?
    bool HasIndex(const Path& location, const std::string& child) const;
    std::vector<IndexSpec> Indexes() const;
    const std::string& Source() const { return source; }

private:
    struct Match {
        const RuleNode* node;
        std::map<std::string, std::string> bindings;
    };
    std::vector<std::vector<Match>> MatchesAlong(const Path& path) const;
    bool ValidateBelow(const Match& match, Path& location, const RuleContext& context) const;

    std::shared_ptr<RuleNode> root;
    std::string source;
};

}  // namespace vs
