#include "server/dialect/Query.h"

#include <algorithm>

namespace vs {

// Splits before decoding, so an escaped %26 or %3D stays inside its name or value. Empty pairs, as
// in a=1&&b=2, are skipped, and a name without '=' gets an empty value.
std::optional<std::multimap<std::string, std::string>> SplitQuery(std::string_view raw) {
    std::multimap<std::string, std::string> out;
    std::size_t pos = 0;
    while (pos <= raw.size()) {
        std::size_t end = raw.find('&', pos);
        if (end == std::string_view::npos) end = raw.size();
        std::string_view pair = raw.substr(pos, end - pos);
        if (!pair.empty()) {
            std::size_t eq = pair.find('=');
            auto name = PercentDecode(pair.substr(0, eq), true);
            auto value = PercentDecode(eq == std::string_view::npos ? std::string_view() : pair.substr(eq + 1), true);
            if (!name || !value) return std::nullopt;
            out.emplace(std::move(*name), std::move(*value));
        }
        pos = end + 1;
    }
    return out;
}

static bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Where the first JSON scalar of `text` ends, found in one pass: a string ends at its closing
// quote, any other scalar at the first comma (none of them can hold one). npos when a string
// never closes.
static std::size_t EndOfFirstScalar(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsJsonSpace(text[i])) ++i;
    if (i == text.size() || text[i] != '"') return std::min(text.find(','), text.size());
    for (++i; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '"')
            return i + 1;
    }
    return std::string_view::npos;
}

std::optional<Bound> ParseBound(std::string_view text) {
    // JSON strings may hold commas: read one complete value, then an optional ",<string>".
    std::size_t end = EndOfFirstScalar(text);
    if (end == std::string_view::npos) return std::nullopt;
    std::string_view head = text.substr(0, end), rest = text.substr(end);
    while (!rest.empty() && IsJsonSpace(rest.front())) rest.remove_prefix(1);
    Bound bound;
    bound.value = Json::parse(head, nullptr, false);
    if (bound.value.is_discarded() || bound.value.is_object() || bound.value.is_array()) return std::nullopt;
    if (rest.empty()) return bound;
    if (rest.front() != ',') return std::nullopt;
    Json key = Json::parse(rest.substr(1), nullptr, false);
    if (key.is_discarded() || !key.is_string()) return std::nullopt;
    bound.key = key.get<std::string>();
    return bound;
}

static std::optional<std::uint64_t> ParseLimit(const std::string& text) {
    // At most 18 digits keep v below 10^18, so it cannot overflow 64 bits. Leading zeros pass: 007
    // reads as 7.
    if (text.empty() || text.size() > 18) return std::nullopt;
    std::uint64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + static_cast<std::uint64_t>(c - '0');
    }
    if (v == 0) return std::nullopt;
    return v;
}

std::optional<ApiError> ParseQuery(std::string_view raw, Query& out) {
    auto params = SplitQuery(raw);
    if (!params) return ApiError{400, "Invalid query string: bad percent escape."};
    for (const auto& [name, value] : *params)
        if (value.size() > kMaxQueryValueBytes) return ApiError{400, errors::QueryValueTooLong(name)};
    std::optional<Bound> equalTo;
    bool rangeGiven = false;
    for (const auto& [name, value] : *params) {
        if (name == "auth")
            out.auth = value;
        else if (name == "access_token")
            out.accessToken = value;
        else if (name == "print") {
            if (value == "pretty")
                out.pretty = true;
            else if (value == "silent")
                out.silent = true;
            else
                return ApiError{400, "print must be either 'pretty' or 'silent'"};
        } else if (name == "shallow") {
            if (value != "true" && value != "false") return ApiError{400, "shallow must be either true or false"};
            out.shallow = value == "true";
        } else if (name == "x-http-method-override") {
            out.methodOverride = value;
        } else if (name == "orderBy") {
            Json order = Json::parse(value, nullptr, false);
            if (order.is_discarded() || !order.is_string()) return ApiError{400, errors::kOrderByInvalid};
            const auto& text = order.get_ref<const std::string&>();
            if (text == "$key")
                out.order = OrderKind::Key;
            else if (text == "$value")
                out.order = OrderKind::Value;
            else if (text == "$priority")
                out.order = OrderKind::Priority;
            else {
                auto child = ParseRelativePath(text);
                if (!child || child->empty()) return ApiError{400, errors::kOrderByInvalid};
                out.order = OrderKind::Child;
                out.orderChild = std::move(*child);
            }
        } else if (name == "limitToFirst" || name == "limitToLast") {
            auto limit = ParseLimit(value);
            if (!limit) return ApiError{400, name + " must be a positive integer"};
            (name == "limitToFirst" ? out.limitToFirst : out.limitToLast) = limit;
            rangeGiven = true;
        } else if (name == "rankOf") {
            out.rankOf = ParseBound(value);
            if (!out.rankOf) return ApiError{400, "rankOf must be a valid JSON value"};
        } else if (name == "startAt" || name == "endAt" || name == "equalTo") {
            auto bound = ParseBound(value);
            if (!bound) return ApiError{400, name + " must be a valid JSON value"};
            if (name == "startAt")
                out.startAt = std::move(bound);
            else if (name == "endAt")
                out.endAt = std::move(bound);
            else
                equalTo = std::move(bound);
            rangeGiven = true;
        }
    }
    if (equalTo) {
        if (out.startAt || out.endAt) return ApiError{400, "equalTo cannot be combined with startAt or endAt"};
        out.startAt = equalTo;
        out.endAt = std::move(equalTo);
    }
    if (rangeGiven && out.order == OrderKind::None) return ApiError{400, errors::kOrderByMissing};
    if (out.limitToFirst && out.limitToLast)
        return ApiError{400, "limitToFirst and limitToLast cannot both be defined"};
    if (out.shallow && out.Shapes()) return ApiError{400, "shallow cannot be combined with orderBy, limits or ranges"};
    if (out.rankOf) {
        if (out.order != OrderKind::Child && out.order != OrderKind::Value)
            return ApiError{400, "rankOf needs orderBy a child or \"$value\""};
        if (rangeGiven) return ApiError{400, "rankOf cannot be combined with limits or ranges"};
    }
    if (out.order == OrderKind::Key) {
        for (const auto* b : {&out.startAt, &out.endAt})
            if (*b && (!(*b)->value.is_string() || (*b)->key))
                return ApiError{400, "Query bounds for orderBy \"$key\" must be strings"};
    }
    return std::nullopt;
}

}  // namespace vs
