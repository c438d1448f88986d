#pragma once
// Where the game screen's parts stand in a landscape window (ShapeLayout), in the game panel's
// units: its window is 1000 high there and at least 1600 wide, centred on (0, 0). The board
// stands on the left; the side column beside it holds, top down, the difficulty, the logo, the
// scores, the decks and the bottom bar; the top bar's ends run to the window's corners.
#include "runtime/Math.h"

namespace veltrane::landscape {

inline constexpr rt::Vec2 kBoard{-410, -20};
inline constexpr float kSideX = 400;
inline constexpr float kTopBarY = 415;
inline constexpr float kBottomBarY = -410;
inline constexpr float kLogoY = 290;
inline constexpr float kScoreY = 120;
inline constexpr float kDeckY = -160;
/// The decks stand closer than in portrait, in smaller wells: the side is narrower.
inline constexpr float kDeckSpacing = 250;
inline constexpr float kWellSide = 240;
/// Practice's "Undo" and "Coach", either side of the logo (the side column has no room to spare
/// between the decks and the bottom bar).
inline constexpr float kPracticeY = kLogoY;
inline constexpr float kPracticeSpread = 265;
inline constexpr rt::Vec2 kPracticeButton{220, 76};

}  // namespace veltrane::landscape
