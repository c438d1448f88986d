#pragma once
// Where the player stands on a board, in one line under the score: "#1,234 of 48,210 today ·
// top 3 %", in the interface language with its own way of writing numbers. The line is asked of
// the service when a panel fills; without an answer (offline, a service that answers no rank
// queries, a failure) it simply stays hidden.
#include <functional>
#include <string>

#include "profile/cloud/BoardRank.h"
#include "runtime/Ref.h"
#include "runtime/World.h"
#include "runtime/ui/Text.h"
#include "settings/Language.h"

namespace veltrane {

/// The line for `rank` on a board of the day (`daily`: "… today …") or of all time.
std::string RankLineText(rt::World& world, const cloud::BoardRank& rank, bool daily, Language language);

/// Asks where `score`, held by the signed-in player, stands on `board`, and shows the line in
/// `line` once it is known; hides it until then. `known` (if any) gets the rank too.
void ShowRankLine(rt::Ref<rt::Text> line, const std::string& board, int score, bool daily,
                  std::function<void(const cloud::BoardRank&)> known = {});

}  // namespace veltrane
