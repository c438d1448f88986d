#pragma once
// One rule expression: parsed once when the rules load, evaluated per request against the
// request's auth and snapshots of the tree. Any evaluation error makes the rule false.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/dialect/Path.h"

namespace vs {

using Json = nlohmann::json;

/// Reads the tree as it is (or as it would be after the write): the value at a path, null when absent.
using TreeReader = std::function<Json(const Path&)>;

struct RuleContext {
    Json auth;           ///< null, or {"uid": …, "token": {claims}}
    TreeReader data;     ///< the stored tree
    TreeReader newData;  ///< the tree after the write; empty for reads
    std::int64_t nowMs = 0;
};

struct ExprNode;

class Expression {
public:
    /// Parses an expression; none with a message on a syntax error.
    static std::optional<Expression> Parse(std::string_view text, std::string& error);
    static Expression Constant(bool value);

    /// Evaluates at a location with the wildcard bindings of the path that led there.
    bool Evaluate(const Path& location, const std::map<std::string, std::string>& bindings,
                  const RuleContext& context) const;

    const std::string& Text() const { return text; }

private:
    std::shared_ptr<const ExprNode> root;
    std::string text;
};

}  // namespace vs
