#pragma once
// The panels of the online side: the consent panel, the top-players row and list, the menu's
// leaderboard panel, the update notice and the start-up problem notice.
#include <string>

#include "core/types/Difficulty.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/Template.h"

namespace veltrane {
class BestPlayersList;
class StartupManager;
}  // namespace veltrane

namespace veltrane::screens {

/// The consent panel, created under the canvas by the consent step.
rt::TemplatePtr ConsentPanelTemplate();

/// One row of a top-players list, `width` wide.
rt::TemplatePtr LeaderboardRowTemplate(float width, float height);

/// A scrolling top-players list in a box of `size` at `position` under parent.
BestPlayersList* MakeBestPlayersList(rt::GameObject* parent, rt::Vec2 position, rt::Vec2 size, float rowHeight);

/// The menu's leaderboard panel: one tab per difficulty over the list.
rt::TemplatePtr LeaderboardPanelTemplate();

/// Shown by the main menu when a newer version is published.
rt::TemplatePtr UpdatePanelTemplate();

/// The maker's other apps in one row (removed when the list was not read).
void MakeMoreGames(rt::GameObject* parent, rt::Vec2 position);

/// The start screen's notice when the online service is not ready: retry or play offline.
rt::GameObject* MakeStartupProblemPanel(rt::GameObject* canvas, StartupManager* startup);

}  // namespace veltrane::screens
