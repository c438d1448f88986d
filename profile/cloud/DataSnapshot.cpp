/*
 * Builds snapshots recursively from JSON, copying an object's members into children before the
 * value itself is moved in.
 */
#include "profile/cloud/DataSnapshot.h"

namespace veltrane::cloud {

DataSnapshot DataSnapshot::Of(std::string key, nlohmann::json value) {
    DataSnapshot s;
    s.key = std::move(key);
    if (value.is_object())
        for (auto& [k, v] : value.items()) s.children.push_back(Of(k, v));
    s.value = std::move(value);
    return s;
}

}  // namespace veltrane::cloud
