#pragma once
// The bidirectional layout of text mixing right-to-left letters (Arabic, Hebrew) with numbers
// or left-to-right words, by GNU FriBidi: embedding levels per paragraph, then each line
// (after wrapping) reordered for display. The line is cut into runs of one level and one kind
// (letters of either direction or digits) so each run can be shaped on its own, in its own
// direction and face. Runs are byte ranges of the text.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace rt::sdl {

enum class RunKind { RightToLeft, LeftToRight, Digits };

struct DirectionalRun {
    size_t begin = 0, end = 0;  // bytes
    RunKind kind = RunKind::LeftToRight;
    int level = 0;  // the embedding level: odd runs right to left
    bool operator==(const DirectionalRun&) const = default;
};

inline bool IsRightToLeft(RunKind k) { return k == RunKind::RightToLeft; }

/// One line's runs in reading order, and their indices from left to right.
struct LineLayout {
    std::vector<DirectionalRun> runs;
    std::vector<size_t> visual;
};

/// One paragraph (no line break inside) with its resolved levels.
class BidiParagraph {
public:
    explicit BidiParagraph(std::string_view utf8);

    bool RightToLeft() const { return rightToLeft; }
    std::string_view Text() const { return text; }
    /// The line of bytes [begin, end) of the paragraph, reordered for display (trailing spaces
    /// take the paragraph's direction). begin and end fall on character boundaries.
    LineLayout Line(size_t begin, size_t end) const;

private:
    struct Char {
        size_t begin, end;
        uint32_t type;  // FriBidi's character type
        int level;
    };
    std::string_view text;
    std::vector<Char> chars;
    bool rightToLeft = false;
};

/// Right-to-left letters together with digits or left-to-right letters.
bool NeedsBidiLayout(std::string_view utf8);
/// The direction of the first letter with one (left to right when there is none).
bool ParagraphIsRightToLeft(std::string_view utf8);
/// A text of one line as one paragraph.
LineLayout LayoutLine(std::string_view utf8);

}  // namespace rt::sdl
