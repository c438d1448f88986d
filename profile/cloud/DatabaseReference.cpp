#include "profile/cloud/DatabaseReference.h"

#include <nlohmann/json.hpp>

namespace veltrane::cloud {
namespace {

// dump throws on malformed UTF-8 under its default handler, so the serializer doubles as the
// validator.
bool ValidUtf8(std::string_view s) {
    try {
        (void)nlohmann::json(s).dump();
        return true;
    } catch (const nlohmann::json::exception&) {
        return false;
    }
}

// Quoted and escaped, so a hostile segment cannot garble a log line.
std::string Quoted(std::string_view s) {
    // The cut may split a multi-byte character; the replace handler below keeps dump from throwing
    // on the rest.
    if (s.size() > 64) s = s.substr(0, 64);
    return nlohmann::json(s).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::string CheckPathSegment(std::string_view segment) {
    if (segment.empty()) return "empty path segment";
    if (segment.size() > kMaxSegmentBytes)
        return "path segment longer than " + std::to_string(kMaxSegmentBytes) + " bytes";
    for (unsigned char c : segment) {
        if (c < 0x20 || c == 0x7f) return "control character in path segment " + Quoted(segment);
        // Refusing '/' keeps joined paths unambiguous; the local database's subtree range depends
        // on it.
        switch (c) {
            case '/':
            case '.':
            case '#':
            case '$':
            case '[':
            case ']': return std::string("character '") + static_cast<char>(c) + "' in path segment " + Quoted(segment);
            default: break;
        }
    }
    if (!ValidUtf8(segment)) return "path segment is not UTF-8 text";
    return {};
}

DatabaseReference DatabaseReference::Child(std::string_view segment) const {
    DatabaseReference r = *this;
    if (!r.Valid()) return r;
    r.error = CheckPathSegment(segment);
    // An invalid reference keeps no path, so nothing can act on a part of it by mistake.
    if (r.Valid())
        r.segments.emplace_back(segment);
    else
        r.segments.clear();
    return r;
}

DatabaseReference DatabaseReference::ChildPath(std::string_view path) const {
    DatabaseReference r = *this;
    size_t from = 0;
    while (true) {
        const size_t slash = path.find('/', from);
        // "a/b" gives Child("a"), then Child("b"). An empty path, a doubled slash or a slash at
        // either end yields an empty segment and so an invalid reference.
        r = r.Child(path.substr(from, slash == std::string_view::npos ? std::string_view::npos : slash - from));
        if (slash == std::string_view::npos) return r;
        from = slash + 1;
    }
}

std::string DatabaseReference::PathText() const {
    std::string p;
    for (const auto& s : segments) p += "/" + s;
    return p;
}

std::string Query::Check() const {
    if (!ref.Valid()) return ref.Error();
    if (std::string e = CheckPathSegment(orderByChild); !e.empty()) return "order key: " + e;
    for (const auto* bound : {&startAt, &endAt})
        if (*bound)
            if (std::string e = CheckPathSegment((*bound)->key); !e.empty()) return "bound key: " + e;
    return {};
}

}  // namespace veltrane::cloud
