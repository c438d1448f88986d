#pragma once
// What the screens need to wire the settings, the music, the languages, the day/night look
// and the rewarded video into the game, one call each.
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/World.h"

namespace veltrane {

/// The run-long managers of the settings side, for the first screen: the settings holder
/// (with the theme follower), the localization manager and the music. Each registers itself
/// and survives; the start-up screen waits for LocalizationManager::GetIsReady().
void CreateSettingsManagers(rt::World& world);

/// Makes the sound-effect output on `effects` follow the sound volume.
void FollowSoundVolume(rt::GameObject& effects);

/// A round gear button that opens the settings panel under "Canvas". The game screen's
/// settings panel also tells the music when it opens and closes.
rt::GameObject* MakeSettingsButton(rt::GameObject* parent, rt::Vec2 position, float size = 120);

/// The developers' rotation controls (+3, -1 and a spin test) under parent; nothing without
/// the debug switch.
void MakeRotationTestControls(rt::GameObject* parent, rt::Vec2 position);

/// Starts the rewarded video as without consent, until the game asks for consent.
void StartAdsAtStartUp(rt::World& world);

}  // namespace veltrane
