#pragma once
// The panels the game screen creates under its canvas: game over (with the screenshot view),
// and the achievements panel (opened by a new achievement and by the achievements buttons).
#include "runtime/Template.h"

namespace veltrane::screens {

rt::TemplatePtr GameOverPanelTemplate();
/// Dresses the game screen for the picture a game over shares (its text "Caption" receives
/// the game and the score).
rt::TemplatePtr ShareCardTemplate();
/// "Start a new game? This game will be lost." with New game and Cancel; the back key cancels.
rt::TemplatePtr RestartConfirmPanelTemplate();
rt::TemplatePtr AchievementPanelTemplate();

}  // namespace veltrane::screens
