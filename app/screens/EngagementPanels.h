#pragma once
// The panels around the game: the rating prompt, the information page with its share and
// contact buttons, and the notice that tells where a share went; and the menu buttons that
// open them.
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/Template.h"

namespace veltrane::screens {

rt::TemplatePtr RatePanelTemplate();
rt::TemplatePtr InfoPanelTemplate();
/// One of the maker's other apps on the information page: its icon and its name.
rt::TemplatePtr PromotedAppItemTemplate();
rt::TemplatePtr ShareNoticeTemplate();

/// The screen's rate manager (with the rating panel) and share notice, on the canvas.
void AddEngagementManagers(rt::GameObject& canvas);

/// A round icon button with a caption under it (none without a key) that opens `panel` under
/// "Canvas" (nothing without one).
rt::GameObject* MakePanelButton(rt::GameObject* parent, const char* name, const char* sprite, const char* captionKey,
                                const rt::TemplatePtr& panel, rt::Vec2 position, float size);

}  // namespace veltrane::screens
