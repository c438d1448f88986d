#pragma once
// What a read returns: a node's key, its value and its children.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace veltrane::cloud {

struct DataSnapshot {
    std::string key;
    /// null when the node is absent; else text, a number, a boolean or an object.
    nlohmann::json value;
    /// In key order, or in the query's order.
    std::vector<DataSnapshot> children;

    bool Exists() const { return !value.is_null(); }
    /// The direct child with this key, or null.
    const DataSnapshot* Child(std::string_view childKey) const {
        for (const auto& c : children)
            if (c.key == childKey) return &c;
        return nullptr;
    }
    /// A snapshot of a value; an object's members become children in key order.
    static DataSnapshot Of(std::string key, nlohmann::json value);
};

}  // namespace veltrane::cloud
