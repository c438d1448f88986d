#pragma once
// A signed-in account of the cloud services.
#include <string>

namespace veltrane::cloud {

struct Account {
    /// Used as a key in the database tree.
    std::string userId;
    /// The profile's display name; empty until one is set.
    std::string displayName;
};

}  // namespace veltrane::cloud
