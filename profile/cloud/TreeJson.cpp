#include "profile/cloud/TreeJson.h"

#include <algorithm>
#include <vector>

#include "profile/cloud/DatabaseReference.h"

namespace veltrane::cloud {
namespace {

bool Normalize(const nlohmann::json& in, nlohmann::json& out, std::string& error, int depth) {
    if (in.is_null()) {
        out = nullptr;
        return true;
    }
    // Scalars return before the depth check, so a number 32 keys down is accepted while an object
    // or array there is refused.
    if (!in.is_object() && !in.is_array()) {
        out = in;
        return true;
    }
    if (depth >= kMaxTreeDepth) {
        error = "value nested deeper than " + std::to_string(kMaxTreeDepth) + " levels";
        return false;
    }
    nlohmann::json obj = nlohmann::json::object();
    auto add = [&](const std::string& key, const nlohmann::json& v) {
        // The key is checked before the value is looked at, so a bad key fails the write even when
        // its value is null and would have been dropped.
        if (std::string e = CheckPathSegment(key); !e.empty()) {
            error = "key in value: " + e;
            return false;
        }
        nlohmann::json child;
        if (!Normalize(v, child, error, depth + 1)) return false;
        // Dropped children leave gaps: [null, 5] becomes {"1": 5}, with the index kept as the key.
        if (!child.is_null()) obj[key] = std::move(child);
        return true;
    };
    if (in.is_array()) {
        for (std::size_t i = 0; i < in.size(); ++i)
            if (!add(std::to_string(i), in[i])) return false;
    } else {
        for (const auto& [k, v] : in.items())
            if (!add(k, v)) return false;
    }
    // Runs after the children are done, so emptiness travels upwards: {"a": {"b": null}} ends as
    // null.
    out = obj.empty() ? nlohmann::json(nullptr) : std::move(obj);
    return true;
}

// A missing child ranks with null. The booleans get separate ranks, so CompareValues settles false
// against true without reading them.
int TypeRank(const nlohmann::json* v) {
    if (!v || v->is_null()) return 0;
    if (v->is_boolean()) return v->get<bool>() ? 2 : 1;
    if (v->is_number()) return 3;
    if (v->is_string()) return 4;
    return 5;
}

// -1, 0 or 1; numbers by value, texts by bytes, objects all equal.
int CompareValues(const nlohmann::json* a, const nlohmann::json* b) {
    const int ra = TypeRank(a), rb = TypeRank(b);
    if (ra != rb) return ra < rb ? -1 : 1;
    if (ra == 3) {
        // One float is enough to compare both as doubles, so 1 and 1.0 tie and the caller's key
        // order decides.
        if (a->is_number_float() || b->is_number_float()) {
            const double x = a->get<double>(), y = b->get<double>();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        if (a->is_number_unsigned() || b->is_number_unsigned()) {
            // One may exceed int64; compare as unsigned when both are non-negative.
            const bool an = !a->is_number_unsigned() && a->get<int64_t>() < 0;
            const bool bn = !b->is_number_unsigned() && b->get<int64_t>() < 0;
            if (an != bn) return an ? -1 : 1;
            if (an) {
                const int64_t x = a->get<int64_t>(), y = b->get<int64_t>();
                return x < y ? -1 : (y < x ? 1 : 0);
            }
            const uint64_t x = a->get<uint64_t>(), y = b->get<uint64_t>();
            return x < y ? -1 : (y < x ? 1 : 0);
        }
        const int64_t x = a->get<int64_t>(), y = b->get<int64_t>();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    if (ra == 4) {
        const int c = a->get_ref<const std::string&>().compare(b->get_ref<const std::string&>());
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    return 0;
}

}  // namespace

bool NormalizeTree(const nlohmann::json& in, nlohmann::json& out, std::string& error) {
    return Normalize(in, out, error, 0);
}

DataSnapshot OrderedChildren(const std::string& key, const nlohmann::json& node, const std::string& orderByChild,
                             std::size_t limit) {
    return OrderedChildren(node, Query{DatabaseReference().Child(key), orderByChild, limit, {}, {}, false});
}

DataSnapshot OrderedChildren(const nlohmann::json& node, const Query& query) {
    struct Entry {
        const std::string* key;
        const nlohmann::json* value;
        const nlohmann::json* order;
    };
    // -1, 0 or 1: where a child stands against a bound, in the order.
    auto against = [](const Entry& e, const Query::Bound& b) {
        const nlohmann::json value(b.value);
        const int c = CompareValues(e.order, &value);
        return c != 0 ? c : (*e.key < b.key ? -1 : (*e.key > b.key ? 1 : 0));
    };
    std::vector<Entry> entries;
    if (node.is_object()) {
        for (auto it = node.begin(); it != node.end(); ++it) {
            const nlohmann::json* order = nullptr;
            if (it->is_object())
                if (auto o = it->find(query.orderByChild); o != it->end()) order = &*o;
            Entry e{&it.key(), &*it, order};
            if (query.startAt && against(e, *query.startAt) < 0) continue;
            if (query.endAt && against(e, *query.endAt) > 0) continue;
            entries.push_back(e);
        }
    }
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int c = CompareValues(a.order, b.order);
        return c != 0 ? c < 0 : *a.key < *b.key;
    });
    const std::size_t limit = query.limit;
    std::size_t from = 0, to = entries.size();
    if (query.first)
        to = std::min(to, limit);
    else
        from = entries.size() > limit ? entries.size() - limit : 0;
    DataSnapshot s;
    s.key = query.ref.Key();
    nlohmann::json value = nlohmann::json::object();
    for (std::size_t i = from; i < to; ++i) {
        s.children.push_back(DataSnapshot::Of(*entries[i].key, *entries[i].value));
        value[*entries[i].key] = *entries[i].value;
    }
    if (!value.empty()) s.value = std::move(value);
    return s;
}

BoardRank RankAmong(const nlohmann::json& node, const std::string& orderByChild, const nlohmann::json& value,
                    const std::string& key) {
    BoardRank rank;
    if (!node.is_object()) return rank;
    for (auto it = node.begin(); it != node.end(); ++it) {
        const nlohmann::json* order = nullptr;
        if (it->is_object())
            if (auto o = it->find(orderByChild); o != it->end()) order = &*o;
        const int c = CompareValues(order, &value);
        if (c > 0 || (c == 0 && it.key() > key)) ++rank.above;
        ++rank.total;
    }
    return rank;
}

}  // namespace veltrane::cloud
