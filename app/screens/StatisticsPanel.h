#pragma once
// The statistics panel of the main menu.
#include "runtime/Template.h"

namespace veltrane::screens {

rt::TemplatePtr StatisticsPanelTemplate();

}  // namespace veltrane::screens
