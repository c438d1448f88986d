#pragma once
// The instructions screen: the written rules, and a panel that plays the how-to-play video
// with a caption in the player's language under it.
#include <string>

#include "runtime/World.h"

namespace veltrane::screens {

inline constexpr const char* kHowToScreen = "HowTo";

/// The built video in the game's video folder (empty folder: a name that plays as no video).
std::string HowToVideoPath();

void BuildHowToScreen(rt::World& world);

}  // namespace veltrane::screens
