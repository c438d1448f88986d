#pragma once
// Templates of the overlays every screen may show.
#include "runtime/GameObject.h"
#include "runtime/Template.h"

namespace veltrane::screens {

/// The loading overlay: a veil with a numbered piece sweeping across (LoadingScript).
rt::TemplatePtr LoadingOverlayTemplate();

/// The loading indicator on its own, `size` units a piece, under parent at position: a numbered
/// piece sweeping across (LoadingScript). It takes no pointer, so what is around it stays usable.
rt::GameObject* MakeLoadingIndicator(rt::GameObject* parent, rt::Vec2 position, float size);

}  // namespace veltrane::screens
