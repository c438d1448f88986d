/*
 * Turns the raw query string of a request into a checked Query. ParseQuery has SplitQuery decode
 * the pairs, reads them one at a time in name order, and leaves the checks that need more than one
 * parameter until the loop has ended. Bounds go through ParseBound and limits through ParseLimit.
 * A failure comes back as an ApiError with status 400, and out may be partly filled by then.
 */
#include "server/dialect/Query.h"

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

std::optional<Bound> ParseBound(std::string_view text) {
    // JSON strings may hold commas: read one complete value, then an optional ",<string>".
    Bound bound;
    bound.value = Json::parse(text, nullptr, false);
    if (!bound.value.is_discarded()) {
        if (bound.value.is_object() || bound.value.is_array()) return std::nullopt;
        return bound;
    }
    // Tries the commas from the right, as the key itself may hold some. For "x","a,b" the last
    // comma leaves a broken left half, so the search moves on and finds value "x" with key "a,b".
    // A comma at position 0 has no value before it and ends the search.
    for (std::size_t comma = text.rfind(','); comma != std::string_view::npos && comma > 0;
         comma = text.rfind(',', comma - 1)) {
        Json value = Json::parse(text.substr(0, comma), nullptr, false);
        Json key = Json::parse(text.substr(comma + 1), nullptr, false);
        if (value.is_discarded() || key.is_discarded()) continue;
        if (value.is_object() || value.is_array() || !key.is_string()) return std::nullopt;
        bound.value = std::move(value);
        bound.key = key.get<std::string>();
        return bound;
    }
    return std::nullopt;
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
    std::optional<std::string> equalTo;
    bool rangeGiven = false;
    // Equal names keep their order of arrival in the multimap, so the later value overwrites the
    // earlier one, yet both must be valid. Names not listed here are ignored.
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
            // The value is a JSON string with its quotes: "$key" passes, a bare $key does not
            // parse.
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
        } else if (name == "startAt" || name == "endAt" || name == "equalTo") {
            auto bound = ParseBound(value);
            if (!bound) return ApiError{400, name + " must be a valid JSON value"};
            if (name == "startAt")
                out.startAt = bound;
            else if (name == "endAt")
                out.endAt = bound;
            else
                equalTo = value;
            rangeGiven = true;
        }
    }
    // equalTo waits until here because startAt sorts after it. It becomes a range with equal ends:
    // equalTo=5 sets both bounds to 5. The loop has already parsed this text once, so a bound
    // comes out.
    if (equalTo) {
        if (out.startAt || out.endAt) return ApiError{400, "equalTo cannot be combined with startAt or endAt"};
        out.startAt = ParseBound(*equalTo);
        out.endAt = out.startAt;
    }
    if (rangeGiven && out.order == OrderKind::None) return ApiError{400, errors::kOrderByMissing};
    if (out.limitToFirst && out.limitToLast)
        return ApiError{400, "limitToFirst and limitToLast cannot both be defined"};
    // Shapes looks only at the order, which is enough: limits and ranges without orderBy were
    // refused above.
    if (out.shallow && out.Shapes()) return ApiError{400, "shallow cannot be combined with orderBy, limits or ranges"};
    // Comes after equalTo was spread over both bounds, so it covers that too. A bound with a key
    // part, as in "a","b", is refused.
    if (out.order == OrderKind::Key) {
        for (const auto* b : {&out.startAt, &out.endAt})
            if (*b && (!(*b)->value.is_string() || (*b)->key))
                return ApiError{400, "Query bounds for orderBy \"$key\" must be strings"};
    }
    return std::nullopt;
}

}  // namespace vs
