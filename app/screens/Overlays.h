#pragma once
// Templates of the overlays every screen may show.
#include "runtime/Template.h"

namespace veltrane::screens {

/// The loading overlay: a veil with a numbered piece sweeping across (LoadingScript).
rt::TemplatePtr LoadingOverlayTemplate();

}  // namespace veltrane::screens
