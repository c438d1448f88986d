#pragma once
// The channels on which the settings holder announces its changes.
#include "runtime/EventChannel.h"

namespace veltrane {

using MusicVolumeEvent = rt::EventChannel<float>;
using SoundVolumeEvent = rt::EventChannel<float>;
using NightEnabledEvent = rt::EventChannel<bool>;

}  // namespace veltrane
