#pragma once
// The panels the game screen creates under its canvas: game over (with the screenshot view),
// and the new-achievement notice.
#include "runtime/Template.h"

namespace veltrane::screens {

rt::TemplatePtr GameOverPanelTemplate();
rt::TemplatePtr AchievementPanelTemplate();

}  // namespace veltrane::screens
