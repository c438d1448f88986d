#pragma once
// The question the back key asks on the main menu before the game closes: "Quit the game?",
// with Quit and Cancel. The back key on it cancels, so Escape pressed twice never quits.
#include "runtime/Template.h"

namespace veltrane {

rt::TemplatePtr QuitConfirmPanelTemplate();

}  // namespace veltrane
