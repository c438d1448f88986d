#pragma once
// When a focused text field's caret shows. It blinks (shown for the first 0.6 s of every second,
// counted from the last keystroke, so typing always shows it), and after 10 s without typing it
// stays shown and still, as the desktop's own toolkits do: a field left focused then costs no
// frames at all.
#include <cmath>
#include <optional>

namespace rt::CaretBlink {

inline constexpr double kShownPart = 0.6;  ///< of each second
inline constexpr double kStopsAfter = 10;  ///< seconds without typing

/// `sinceTyping`: seconds since the field was last typed in, focused or its caret moved.
inline bool Shown(double sinceTyping) {
    if (sinceTyping < 0 || sinceTyping >= kStopsAfter) return true;
    return std::fmod(sinceTyping, 1.0) < kShownPart;
}

/// Seconds since typing at which the caret next changes; none once it has stopped blinking.
inline std::optional<double> NextChange(double sinceTyping) {
    if (sinceTyping >= kStopsAfter) return std::nullopt;
    if (sinceTyping < 0) return 0.0;
    const double second = std::floor(sinceTyping);
    return second + (sinceTyping - second < kShownPart ? kShownPart : 1.0);
}

}  // namespace rt::CaretBlink
