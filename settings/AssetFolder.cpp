/*
 * Turns an empty search result into a path relative to the working directory.
 */
#include "settings/AssetFolder.h"

#include "runtime/AssetRoot.h"

namespace veltrane {

std::string AssetFolder() {
    std::string root = rt::AssetRoot::Find();
    return root.empty() ? std::string("assets") : root;
}

}  // namespace veltrane
