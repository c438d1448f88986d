/*
 * Turns a database child into an AppInfo by reading named members as optional texts.
 */
#include "profile/promotion/AppInfo.h"

namespace veltrane {

AppInfo AppInfo::FromSnapshot(const cloud::DataSnapshot& child) {
    AppInfo info;
    if (!child.Exists()) return info;
    auto text = [&](const char* name) -> std::optional<std::string> {
        const cloud::DataSnapshot* c = child.Child(name);
        if (!c || !c->Exists()) return std::nullopt;
        if (c->value.is_string()) return c->value.get<std::string>();
        // dump gives the JSON spelling, so a Name stored as the number 2048 becomes the text 2048.
        if (c->value.is_number() || c->value.is_boolean()) return c->value.dump();
        // Null, lists and objects count as missing.
        return std::nullopt;
    };
    info.Name = text("Name");
    info.Icon = text("Icon");
    info.Link = text("Link");
    return info;
}

}  // namespace veltrane
