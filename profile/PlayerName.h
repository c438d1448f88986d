#pragma once
// Names of players come from outside (the leaderboard is written by every player) and are
// shown to everyone: before a name is drawn it is cut to a length and freed of control and
// bidirectional-override characters, so no name can reorder or hide the text around it.
#include <cstddef>
#include <string>
#include <string_view>

namespace veltrane {

/// Longest name shown or typed, in characters (code points).
inline constexpr std::size_t kMaxPlayerNameLength = 24;

/// Most combining marks (non-spacing or enclosing) one character may carry: enough for any
/// script's accents and tones, too few to stack a name over the rows around it.
inline constexpr std::size_t kMaxCombiningMarks = 3;

/// Valid UTF-8 of at most `maxChars` code points, without control characters (C0, C1),
/// bidi embeddings, overrides, isolates and marks, and without the combining marks past
/// kMaxCombiningMarks on one character; malformed bytes are dropped.
std::string CleanPlayerName(std::string_view name, std::size_t maxChars = kMaxPlayerNameLength);

/// The name without the combining marks past kMaxCombiningMarks on one character (what the
/// sign-in field lets through); everything else is kept as it is.
std::string LimitCombiningMarks(std::string_view name);

/// Whether a code point is a combining mark that draws on the character before it.
bool IsCombiningMark(char32_t cp);

/// The length in UTF-16 code units, as the name's minimum length is counted.
std::size_t Utf16Length(std::string_view utf8);

}  // namespace veltrane
