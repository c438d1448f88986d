#pragma once
// Every key the game keeps in the preference store, in one place.
//
//   musicVolume, soundVolume   float   volumes, 0..1; written with the default at first start
//   nightEnabled               int     1 night look, 0 day look
//   language                   string  name of the chosen interface language
//   colourAid                  int     1 shapes on the values and the colour-safe palette, 0 off
//   cascadePreview             int     1 the held piece's merges and points shown before the drop, 0 off
//   pauseSoundUnfocused        int     1 music and sounds pause while the window is away from the focus
//                                      (the default), 0 they play on
//   deviceBestScore<Diff>New   string  best score on this device, per difficulty (written at game over;
//                                      the keys are in the difficulties' table, kDifficultyFacts)
namespace veltrane::prefs {

inline constexpr const char* kMusicVolume = "musicVolume";
inline constexpr const char* kSoundVolume = "soundVolume";
inline constexpr const char* kNightEnabled = "nightEnabled";
inline constexpr const char* kLanguage = "language";
inline constexpr const char* kColourAid = "colourAid";
inline constexpr const char* kCascadePreview = "cascadePreview";
inline constexpr const char* kPauseSoundUnfocused = "pauseSoundUnfocused";

/// Volume used while nothing is stored.
inline constexpr float kDefaultVolume = 0.8f;

}  // namespace veltrane::prefs
