// Feeds arbitrary bytes to the readers of the online service's answers, as the game reads a
// top list: the body parsed, made a tree, sorted and cut, each child read as a leaderboard
// entry and as a promoted app, and the names cleaned. Traps when a cleaned name is longer
// than its cap.

#include <cstddef>
#include <cstdint>
#include <string>

#include "profile/PlayerName.h"
#include "profile/cloud/TreeJson.h"
#include "profile/cloud/rest/RestAnswer.h"
#include "profile/leaderboard/LeaderBoard.h"
#include "profile/promotion/AppInfo.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace veltrane;
    const std::string body(reinterpret_cast<const char*>(data), size);
    cloud::HttpResponse r;
    r.status = 400;
    r.body = body;
    (void)cloud::FailureText(r);
    (void)CleanPlayerName(body);

    nlohmann::json value, tree;
    std::string error;
    if (!cloud::ParseAnswer(body, value, error) || !cloud::NormalizeTree(value, tree, error)) return 0;
    const cloud::DataSnapshot top = cloud::OrderedChildren("board", tree, "score", 100);
    for (const cloud::DataSnapshot& child : top.children) {
        const LeaderBoard entry = LeaderBoard::FromSnapshot(child);
        const std::string name = CleanPlayerName(entry.displayName.value_or(""));
        if (Utf16Length(name) > 2 * kMaxPlayerNameLength) __builtin_trap();
        (void)entry.ToJson();
        (void)AppInfo::FromSnapshot(child);
    }
    return 0;
}
