#pragma once
// One promoted app of the same maker, read from a child of "promotion".
#include <optional>
#include <string>

#include "profile/cloud/DataSnapshot.h"

namespace veltrane {

class AppInfo {
public:
    std::optional<std::string> Name;  ///< shown, and the analytics event's name
    std::optional<std::string> Icon;  ///< the icon image's address
    std::optional<std::string> Link;  ///< the app's store page

    /// Members the child lacks stay none; the others take their text form.
    static AppInfo FromSnapshot(const cloud::DataSnapshot& child);

    bool operator==(const AppInfo&) const = default;
};

}  // namespace veltrane
