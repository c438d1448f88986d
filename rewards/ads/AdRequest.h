#pragma once
// One request for an advertisement, with optional extra key/value parameters
// (e.g. "npa" = "1" for non-personalised advertising).
#include <map>
#include <string>

namespace veltrane::ads {

struct AdRequest {
    std::map<std::string, std::string> extras;

    AdRequest& AddExtra(const std::string& key, const std::string& value) {
        extras[key] = value;
        return *this;
    }
    bool HasExtra(const std::string& key, const std::string& value) const {
        auto it = extras.find(key);
        return it != extras.end() && it->second == value;
    }
};

}  // namespace veltrane::ads
