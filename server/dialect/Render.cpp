/*
 * Writes JSON text by walking a value recursively. Render sends each non-empty object, and
 * RenderOrdered its list of children, to RenderMembers, which asks ShowsAsArray whether to write
 * brackets or braces and calls Render again for the members, so the choice is made anew at every
 * level. Members travel as pointers into the caller's data, which must stay unchanged until the
 * text is done.
 */
#include "server/dialect/Render.h"

#include "server/dialect/Ordering.h"

namespace vs {

// The replace handler puts U+FFFD in place of bad UTF-8; the default handler of dump would throw.
std::string Quote(const std::string& text) { return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace); }

// Array form when every key is a canonical non-negative integer and more than half the index
// range is occupied.
template <typename Keys>
static bool ShowsAsArray(const Keys& keys, std::size_t count, std::int64_t& maxKey) {
    if (count == 0) return false;
    maxKey = -1;
    for (const std::string& key : keys) {
        std::int64_t v;
        // Comparing the printed number with the key rejects forms such as 07, which would
        // otherwise share a slot with 7.
        if (!IsIntegerKey(key, &v) || v < 0 || std::to_string(v) != key) return false;
        maxKey = std::max(maxKey, v);
    }
    // With 3 keys the largest may be 5: keys 0, 2, 5 give an array, keys 0, 2, 6 an object. The
    // bound also keeps the slot list at no more than twice the member count.
    return maxKey < static_cast<std::int64_t>(2 * count);
}

static void Newline(std::string& out, bool pretty, int indent) {
    if (!pretty) return;
    out += '\n';
    out.append(static_cast<std::size_t>(indent) * 2, ' ');
}

static void Render(std::string& out, const Json& value, bool pretty, int indent);

static void RenderMembers(std::string& out, const std::vector<std::pair<const std::string*, const Json*>>& members,
                          bool pretty, int indent) {
    std::vector<std::string> keys;
    keys.reserve(members.size());
    for (const auto& m : members) keys.push_back(*m.first);
    std::int64_t maxKey;
    if (ShowsAsArray(keys, members.size(), maxKey)) {
        // Members are placed by index, so the array form ignores the order they came in, and gaps
        // print as null: keys 2 and 0 holding 7 and 8 give [8,null,7].
        std::vector<const Json*> slots(static_cast<std::size_t>(maxKey + 1), nullptr);
        for (const auto& m : members) slots[std::stoul(*m.first)] = m.second;
        out += '[';
        for (std::size_t i = 0; i < slots.size(); ++i) {
            if (i) out += ',';
            Newline(out, pretty, indent + 1);
            if (slots[i])
                Render(out, *slots[i], pretty, indent + 1);
            else
                out += "null";
        }
        Newline(out, pretty, indent);
        out += ']';
        return;
    }
    out += '{';
    bool first = true;
    for (const auto& m : members) {
        if (!first) out += ',';
        first = false;
        Newline(out, pretty, indent + 1);
        out += Quote(*m.first);
        out += pretty ? " : " : ":";
        Render(out, *m.second, pretty, indent + 1);
    }
    Newline(out, pretty, indent);
    out += '}';
}

static void Render(std::string& out, const Json& value, bool pretty, int indent) {
    if (value.is_object()) {
        if (value.empty()) {
            out += "{}";
            return;
        }
        std::vector<std::pair<const std::string*, const Json*>> members;
        members.reserve(value.size());
        for (auto it = value.begin(); it != value.end(); ++it) members.emplace_back(&it.key(), &it.value());
        RenderMembers(out, members, pretty, indent);
    } else if (value.is_array()) {
        out += '[';
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (i) out += ',';
            Newline(out, pretty, indent + 1);
            Render(out, value[i], pretty, indent + 1);
        }
        // An empty array stays [] in pretty form too.
        if (!value.empty()) Newline(out, pretty, indent);
        out += ']';
    } else {
        out += value.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

std::string RenderJson(const Json& value, bool pretty) {
    std::string out;
    Render(out, value, pretty, 0);
    return out;
}

std::string RenderOrdered(const std::vector<std::pair<std::string, Json>>& children, bool pretty) {
    // RenderMembers would put a line break between the braces in pretty form.
    if (children.empty()) return "{}";
    std::vector<std::pair<const std::string*, const Json*>> members;
    members.reserve(children.size());
    for (const auto& c : children) members.emplace_back(&c.first, &c.second);
    std::string out;
    RenderMembers(out, members, pretty, 0);
    return out;
}

std::string ErrorBody(const std::string& message) { return "{\n  \"error\" : " + Quote(message) + "\n}"; }

}  // namespace vs
