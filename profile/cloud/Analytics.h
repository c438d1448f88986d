#pragma once
// Sends one analytics event through the cloud services of the run; none when there are none.
#include <string_view>

#include "profile/cloud/CloudServices.h"

namespace veltrane::cloud {

inline void SendAnalyticsEvent(rt::World& world, std::string_view name) {
    if (CloudServices* services = CloudServices::Instance(world).Get()) services->Backend().LogEvent(name);
}

}  // namespace veltrane::cloud
