#include "server/dialect/Body.h"

#include <cmath>
#include <cstdint>

#include <string>

#include "formats/json/JsonNesting.h"

namespace vs {

// Deeper documents are refused before the parser sees them.
static constexpr int kMaxBodyNesting = 32;

// These names contain a dot, which IsValidKey refuses, so they need this exception.
static bool IsReservedKey(const std::string& key) { return key == ".priority" || key == ".value" || key == ".sv"; }

// Where a key first appears in the body, as line:column, for the error text.
static std::string PositionOf(std::string_view body, const std::string& key) {
    // Searches for the key as dump() would write it. For {"a": 1, "b.c": 2} the key "b.c" is at
    // offset 9, giving 1:10. A key the body spells with other escapes is not found and is reported
    // as 1:1. Columns count bytes.
    std::string quoted = Json(key).dump();
    std::size_t at = body.find(quoted);
    if (at == std::string_view::npos) at = 0;
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < at; ++i) {
        if (body[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return std::to_string(line) + ":" + std::to_string(col);
}

// Searches depth first and returns a pointer to the key inside value, so it holds only while value
// is unchanged. Members are visited in the order of the JSON object, which need not be their order
// in the body.
static const std::string* FindBadKey(const Json& value) {
    if (value.is_object()) {
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (!IsValidKey(it.key()) && !IsReservedKey(it.key())) return &it.key();
            if (const std::string* bad = FindBadKey(it.value())) return bad;
        }
    } else if (value.is_array()) {
        for (const auto& child : value)
            if (const std::string* bad = FindBadKey(child)) return bad;
    }
    return nullptr;
}

std::optional<ApiError> ParseBody(std::string_view body, Json& out, bool memberPaths) {
    if (!veltrane::json::NestingWithin(body, kMaxBodyNesting)) return ApiError{400, errors::kBadJson};
    out = Json::parse(body, nullptr, false);
    if (out.is_discarded()) return ApiError{400, errors::kBadJson};
    const std::string* bad = nullptr;
    if (memberPaths && out.is_object()) {
        for (auto it = out.begin(); it != out.end() && !bad; ++it) {
            auto path = ParseRelativePath(it.key());
            if (!path || path->empty())
                bad = &it.key();
            else
                bad = FindBadKey(it.value());
        }
    } else {
        bad = FindBadKey(out);
    }
    if (bad) {
        return ApiError{400, "Invalid data; couldn't parse key beginning at " + PositionOf(body, *bad) +
                                 ". Key value can't be empty or contain $ # [ ] / or ."};
    }
    return std::nullopt;
}

// Children are normalised before their parent is tested for emptiness, so emptiness travels
// upwards: {"a": {"b": {}}} becomes null. In arrays the original index is kept: [null, 10] becomes
// {"1": 10}.
Json Normalize(const Json& value) {
    if (value.is_array()) {
        Json obj = Json::object();
        for (std::size_t i = 0; i < value.size(); ++i) {
            Json child = Normalize(value[i]);
            if (!child.is_null()) obj[std::to_string(i)] = std::move(child);
        }
        return obj.empty() ? Json() : obj;
    }
    if (value.is_object()) {
        // Server values are tested first and returned untouched, since dropping or rewriting their
        // members would hide them from the next step.
        if (value.contains(".sv")) return value;
        if (value.contains(".value")) return Normalize(value[".value"]);
        Json obj = Json::object();
        for (auto it = value.begin(); it != value.end(); ++it) {
            if (it.key() == ".priority") continue;
            Json child = Normalize(it.value());
            if (!child.is_null()) obj[it.key()] = std::move(child);
        }
        return obj.empty() ? Json() : obj;
    }
    return value;
}

static bool AsInt64(const Json& number, std::int64_t& out) {
    if (number.is_number_unsigned()) {
        auto u = number.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT64_MAX)) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    if (!number.is_number_integer()) return false;
    out = number.get<std::int64_t>();
    return true;
}

static std::optional<ApiError> Resolve(Json& value, Path& at, std::int64_t nowMs,
                                       const std::function<Json(const Path&)>& current) {
    if (!value.is_object()) return std::nullopt;
    if (value.contains(".sv")) {
        const Json& sv = value[".sv"];
        if (sv == "timestamp") {
            value = nowMs;
            return std::nullopt;
        }
        if (sv.is_object() && sv.size() == 1 && sv.contains("increment") && sv["increment"].is_number()) {
            const Json& delta = sv["increment"];
            Json base = current(at);
            std::int64_t a = 0, b = 0, sum = 0;
            if (!base.is_number()) {
                value = delta;
            } else if (AsInt64(base, a) && AsInt64(delta, b) && !__builtin_add_overflow(a, b, &sum)) {
                value = sum;
            } else {
                // Integers leave int64 as a double; a sum beyond the doubles is refused, never stored as null.
                double total = base.get<double>() + delta.get<double>();
                if (!std::isfinite(total))
                    return ApiError{400, std::string(errors::kBadJson) + " Increment overflows."};
                value = total;
            }
            return std::nullopt;
        }
        return ApiError{400, "Invalid data; couldn't parse JSON object, array, or value. Unknown server value."};
    }
    for (auto it = value.begin(); it != value.end(); ++it) {
        at.push_back(it.key());
        auto err = Resolve(it.value(), at, nowMs, current);
        at.pop_back();
        if (err) return err;
    }
    return std::nullopt;
}

std::optional<ApiError> ResolveServerValues(Json& value, std::int64_t nowMs,
                                            const std::function<Json(const Path&)>& current) {
    Path at;
    return Resolve(value, at, nowMs, current);
}

std::size_t Depth(const Json& value) {
    if (!value.is_object() && !value.is_array()) return 0;
    std::size_t deepest = 0;
    for (const auto& child : value) deepest = std::max(deepest, Depth(child));
    return deepest + 1;
}

Json ValueAt(const Json& value, const Path& relative) {
    const Json* at = &value;
    for (const auto& key : relative) {
        if (!at->is_object()) return Json();
        auto it = at->find(key);
        if (it == at->end()) return Json();
        at = &*it;
    }
    return *at;
}

// Walks down to the parent of the target and records each object passed in chain, so that chain[i]
// is the object reached by the first i keys. Removing a/b/c from {"a": {"b": {"c": 1}}} empties b,
// then a, then the root, and leaves null.
void SetValueAt(Json& value, const Path& relative, const Json& child) {
    if (relative.empty()) {
        value = child;
        return;
    }
    if (!value.is_object()) {
        if (child.is_null()) return;
        value = Json::object();
    }
    Json* at = &value;
    std::vector<Json*> chain{at};
    for (std::size_t i = 0; i + 1 < relative.size(); ++i) {
        // Indexing creates a null member when the key is absent. A removal has nothing to do in
        // that case and erases the placeholder again; a primitive in the way is kept by a removal
        // but replaced by an object when setting.
        Json& next = (*at)[relative[i]];
        if (!next.is_object()) {
            if (child.is_null()) {
                if (next.is_null()) at->erase(relative[i]);
                return;
            }
            next = Json::object();
        }
        at = &next;
        chain.push_back(at);
    }
    if (child.is_null())
        at->erase(relative.back());
    else
        (*at)[relative.back()] = child;
    // Prune objects the removal left empty, deepest first.
    for (std::size_t i = chain.size(); i-- > 1;) {
        // The first object that still has members ends the pruning, since its parents cannot be
        // empty either.
        if (chain[i]->empty())
            chain[i - 1]->erase(relative[i - 1]);
        else
            break;
    }
    if (value.is_object() && value.empty()) value = Json();
}

}  // namespace vs
