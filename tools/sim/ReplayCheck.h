#pragma once
// The simulator's replay check is the rules model's (core/replaycheck): no world, no lock.
#include "core/replaycheck/ReplayCheck.h"

namespace veltrane::sim {
using veltrane::CheckReplay;
using veltrane::CheckReplayBytes;
using veltrane::ReplayCheckOptions;
using veltrane::ReplayCheckResult;
}  // namespace veltrane::sim
