#pragma once
// A simplified bidirectional split of one line of text, for Arabic (or Hebrew) mixed with digits
// or Latin words. Characters are right-to-left letters, left-to-right letters, digits (European
// and Arabic-Indic, always set left to right) or neutrals (spaces, punctuation, invalid bytes).
// A neutral takes the side of its neighbours when both run the same way, else the paragraph's,
// which is that of the first letter with a direction (left to right when there is none).
// Runs are byte ranges of the text, in reading order.
#include <cstddef>
#include <string_view>
#include <vector>

namespace rt::sdl {

enum class RunKind { RightToLeft, LeftToRight, Digits };

struct DirectionalRun {
    size_t begin = 0, end = 0;  // bytes
    RunKind kind = RunKind::LeftToRight;
    bool operator==(const DirectionalRun&) const = default;
};

inline bool IsRightToLeft(RunKind k) { return k == RunKind::RightToLeft; }

/// Right-to-left letters together with digits or left-to-right letters.
bool NeedsBidiLayout(std::string_view utf8);
bool ParagraphIsRightToLeft(std::string_view utf8);
std::vector<DirectionalRun> SplitDirectionalRuns(std::string_view utf8);
/// The indices of the runs from left to right: reversed in a right-to-left paragraph, except
/// that neighbouring left-to-right runs (words and numbers) keep their reading order.
std::vector<size_t> VisualOrder(const std::vector<DirectionalRun>& runs, bool paragraphRightToLeft);

}  // namespace rt::sdl
