#pragma once
// The one-shot sound effects of the game.
#include <cstddef>
#include <cstdint>

namespace veltrane {

enum class SoundSFX : int32_t {
    Dozen = 0,
    Combo = 1,
    Drop = 2,
    Invalid = 3,
    InvitationReceived = 4,
    Accepted = 5,
    Rejected = 6,
    NoResponse = 7,
    Starting = 8,
    Cancelled = 9,
    Win = 10,
    Lose = 11,
    Draw = 12,
    Score = 13,
    Explosion = 14,
    Achieved = 15,
};

struct SoundEffect {
    SoundSFX effect;
    const char* stem;  ///< the clip is "sfx_" + stem
};

/// Every effect in enum order with the stem of its generated clip: the one list of the sixteen.
inline constexpr SoundEffect kSoundEffects[] = {
    {SoundSFX::Dozen, "dozen"},
    {SoundSFX::Combo, "combo"},
    {SoundSFX::Drop, "drop"},
    {SoundSFX::Invalid, "invalid"},
    {SoundSFX::InvitationReceived, "invitation_received"},
    {SoundSFX::Accepted, "invitation_accepted"},
    {SoundSFX::Rejected, "invitation_rejected"},
    {SoundSFX::NoResponse, "invitation_no_response"},
    {SoundSFX::Starting, "invitation_starting"},
    {SoundSFX::Cancelled, "cancelled"},
    {SoundSFX::Win, "win"},
    {SoundSFX::Lose, "lose"},
    {SoundSFX::Draw, "draw"},
    {SoundSFX::Score, "score"},
    {SoundSFX::Explosion, "explosion"},
    {SoundSFX::Achieved, "achieved"},
};
inline constexpr size_t kSoundEffectCount = sizeof(kSoundEffects) / sizeof(kSoundEffects[0]);

}  // namespace veltrane
