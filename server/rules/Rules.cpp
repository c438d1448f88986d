/*
 * Builds a tree of rule nodes from a JSON document and answers from it whether a path may be read
 * or written and which indexes are declared. Parse fills the tree through ParseNode and ParseRule;
 * the access checks and HasIndex then use MatchesAlong to find the nodes that apply at each depth
 * of a path. A read or write is granted by the first level from the top whose rules hold, and
 * deeper levels can't take that back. Validation rules are different: a granted write must also
 * pass them, at the ancestors and in the new data below.
 */
#include "server/rules/Rules.h"

#include <functional>

namespace vs {

static bool ParseRule(const Json& value, const std::string& where, std::optional<Expression>& out, std::string& error) {
    if (value.is_boolean()) {
        out = Expression::Constant(value.get<bool>());
        return true;
    }
    if (!value.is_string()) {
        error = where + ": a rule must be a string or a boolean";
        return false;
    }
    std::string why;
    out = Expression::Parse(value.get<std::string>(), why);
    if (!out) error = where + ": " + why;
    return out.has_value();
}

// Fills node from doc, calling itself for child keys, and stops at the first error with node half
// filled; Parse then drops the whole tree. The rules object itself is depth 0, so 32 further
// levels are allowed.
static bool ParseNode(const Json& doc, const std::string& where, RuleNode& node, std::string& error, int depth) {
    if (depth > 32) {
        error = where + ": rules nested too deeply";
        return false;
    }
    if (!doc.is_object()) {
        error = where + ": expected an object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        std::string at = where + "/" + key;
        if (key == ".read") {
            if (!ParseRule(it.value(), at, node.read, error)) return false;
        } else if (key == ".write") {
            if (!ParseRule(it.value(), at, node.write, error)) return false;
        } else if (key == ".validate") {
            if (!ParseRule(it.value(), at, node.validate, error)) return false;
        } else if (key == ".indexOn") {
            const Json& v = it.value();
            std::vector<Json> items = v.is_array() ? std::vector<Json>(v.begin(), v.end()) : std::vector<Json>{v};
            for (const auto& item : items) {
                if (!item.is_string() || (item != ".value" && !ParseRelativePath(item.get<std::string>()))) {
                    error = at + ": index names are child paths or \".value\"";
                    return false;
                }
                node.indexOn.push_back(item.get<std::string>());
            }
        } else if (!key.empty() && key[0] == '$') {
            if (!IsValidKey(key.substr(1))) {
                error = at + ": invalid wildcard name";
                return false;
            }
            // The key is stored with its dollar sign, the form in which expressions look up their
            // bindings.
            if (!ParseNode(it.value(), at, node.wildcards[key], error, depth + 1)) return false;
        } else if (IsValidKey(key)) {
            if (!ParseNode(it.value(), at, node.children[key], error, depth + 1)) return false;
        } else {
            error = at + ": invalid key";
            return false;
        }
    }
    return true;
}

std::optional<Rules> Rules::Parse(std::string_view text, std::string& error) {
    // The arguments turn exceptions off and allow comments in the JSON, so bad input comes back as
    // a discarded value that is tested next.
    Json doc = Json::parse(text, nullptr, false, true);
    if (doc.is_discarded()) {
        error = "the rules are not valid JSON";
        return std::nullopt;
    }
    if (!doc.is_object() || !doc.contains("rules") || doc.size() != 1) {
        error = "the rules document must be {\"rules\": {...}}";
        return std::nullopt;
    }
    Rules rules;
    rules.root = std::make_shared<RuleNode>();
    if (!ParseNode(doc["rules"], "rules", *rules.root, error, 0)) return std::nullopt;
    rules.source = std::string(text);
    return rules;
}

// For each depth 0..path.size(), the rule nodes that apply there (a named child and any wildcards).
std::vector<std::vector<Rules::Match>> Rules::MatchesAlong(const Path& path) const {
    std::vector<std::vector<Match>> levels;
    // For rules at users/$uid and the path users/ann, the levels are the root, the users node, and
    // the $uid node with $uid bound to ann. Each match has its own copy of the bindings, so
    // sibling wildcards don't see each other's names. The node pointers lead into the tree under
    // root.
    levels.push_back({Match{root.get(), {}}});
    for (const auto& key : path) {
        std::vector<Match> next;
        for (const auto& m : levels.back()) {
            auto named = m.node->children.find(key);
            if (named != m.node->children.end()) next.push_back({&named->second, m.bindings});
            for (const auto& [name, child] : m.node->wildcards) {
                Match w{&child, m.bindings};
                w.bindings[name] = key;
                next.push_back(std::move(w));
            }
        }
        levels.push_back(std::move(next));
        // Nothing can match below an empty level, so the result may be shorter than path.size() +
        // 1, and callers go by its size.
        if (levels.back().empty()) break;
    }
    return levels;
}

// A level grants when it defines the rule and every definition there holds.
static bool LevelGrants(
    const std::vector<std::pair<const Expression*, const std::map<std::string, std::string>*>>& rules,
    const Path& location, const RuleContext& context) {
    // Without this, a level with no rule would grant, since the loop below has nothing to fail on.
    if (rules.empty()) return false;
    for (const auto& [expr, bindings] : rules)
        if (!expr->Evaluate(location, *bindings, context)) return false;
    return true;
}

bool Rules::CanRead(const Path& path, const RuleContext& context) const {
    auto levels = MatchesAlong(path);
    RuleContext readContext = context;
    // With newData cleared, a read rule that evaluates it fails and counts as false, whatever the
    // caller passed in.
    readContext.newData = nullptr;
    for (std::size_t depth = 0; depth < levels.size(); ++depth) {
        std::vector<std::pair<const Expression*, const std::map<std::string, std::string>*>> rules;
        for (const auto& m : levels[depth])
            if (m.node->read) rules.emplace_back(&*m.node->read, &m.bindings);
        // Rules run at their own level, not at the requested path: for users/ann/name, a rule on
        // users sees data at users.
        Path location(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
        if (LevelGrants(rules, location, readContext)) return true;
    }
    return false;
}

// Checks the new data under one matched node, following only children that have rules. The
// location is shared by the whole recursion, so each push is undone before returning.
// context.newData must be set.
bool Rules::ValidateBelow(const Match& match, Path& location, const RuleContext& context) const {
    Json value = context.newData(location);
    // A deleted or absent value passes without running its .validate rule.
    if (value.is_null()) return true;
    if (match.node->validate && !match.node->validate->Evaluate(location, match.bindings, context)) return false;
    if (!value.is_object()) return true;
    for (auto it = value.begin(); it != value.end(); ++it) {
        const std::string& key = it.key();
        location.push_back(key);
        bool ok = true;
        auto named = match.node->children.find(key);
        if (named != match.node->children.end())
            ok = ValidateBelow(Match{&named->second, match.bindings}, location, context);
        // The named child and every wildcard must all accept the key; ok stops the loop at the
        // first refusal.
        for (auto w = match.node->wildcards.begin(); ok && w != match.node->wildcards.end(); ++w) {
            Match child{&w->second, match.bindings};
            child.bindings[w->first] = key;
            ok = ValidateBelow(child, location, context);
        }
        location.pop_back();
        if (!ok) return false;
    }
    return true;
}

bool Rules::CanWrite(const Path& path, const RuleContext& context) const {
    auto levels = MatchesAlong(path);
    bool granted = false;
    for (std::size_t depth = 0; depth < levels.size() && !granted; ++depth) {
        std::vector<std::pair<const Expression*, const std::map<std::string, std::string>*>> rules;
        for (const auto& m : levels[depth])
            if (m.node->write) rules.emplace_back(&*m.node->write, &m.bindings);
        Path location(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
        granted = LevelGrants(rules, location, context);
    }
    if (!granted) return false;
    // Validation: the ancestors (where data remains), then the written location and below.
    for (std::size_t depth = 0; depth < levels.size(); ++depth) {
        Path location(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(depth));
        // Ancestors run only their own .validate, not those of their other children. If nothing
        // remains at an ancestor after the write, its rule is skipped.
        if (depth < path.size()) {
            // Only read the (possibly large) ancestor when a rule there needs it.
            bool any = false;
            for (const auto& m : levels[depth]) any = any || m.node->validate.has_value();
            if (!any || context.newData(location).is_null()) continue;
            for (const auto& m : levels[depth])
                if (m.node->validate && !m.node->validate->Evaluate(location, m.bindings, context)) return false;
        } else {
            for (const auto& m : levels[depth])
                if (!ValidateBelow(m, location, context)) return false;
        }
    }
    return true;
}

bool Rules::HasIndex(const Path& location, const std::string& child) const {
    auto levels = MatchesAlong(location);
    // A location of two keys needs three levels, the root included; fewer means that no rule node
    // reaches it.
    if (levels.size() != location.size() + 1) return false;
    for (const auto& m : levels.back())
        for (const auto& name : m.node->indexOn)
            if (name == child) return true;
    return false;
}

std::vector<IndexSpec> Rules::Indexes() const {
    std::vector<IndexSpec> out;
    // The walk extends and restores one shared path. Wildcards go in under their own key, so an
    // index under users/$uid is reported with $uid in its path; repeated declarations are kept
    // once.
    std::function<void(const RuleNode&, Path&)> walk = [&](const RuleNode& node, Path& at) {
        for (const auto& name : node.indexOn) {
            IndexSpec decl{at, name};
            if (std::find(out.begin(), out.end(), decl) == out.end()) out.push_back(decl);
        }
        for (const auto& [key, child] : node.children) {
            at.push_back(key);
            walk(child, at);
            at.pop_back();
        }
        for (const auto& [key, child] : node.wildcards) {
            at.push_back(key);
            walk(child, at);
            at.pop_back();
        }
    };
    Path at;
    walk(*root, at);
    return out;
}

}  // namespace vs
