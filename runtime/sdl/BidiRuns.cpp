#include "runtime/sdl/BidiRuns.h"

#include <algorithm>
#include <optional>

#include "runtime/sdl/FontLibrary.h"

namespace rt::sdl {
namespace {

enum class CharClass { RightToLeft, LeftToRight, Digit, Neutral };

bool IsDigit(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 0x0660 && c <= 0x0669) || (c >= 0x06F0 && c <= 0x06F9);
}

bool IsRightToLeftLetter(char32_t c) {
    return (c >= 0x0590 && c <= 0x05FF) || (c >= 0x0600 && c <= 0x06FF) || (c >= 0x0750 && c <= 0x077F) ||
           (c >= 0x08A0 && c <= 0x08FF) || (c >= 0xFB50 && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

// Spaces, punctuation, symbols, combining marks and the replacement for invalid bytes.
bool IsNeutral(char32_t c) {
    if (c < 0x80) return !((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    return (c <= 0xBF && c != 0xAA && c != 0xB5 && c != 0xBA) || c == 0xD7 || c == 0xF7 ||
           (c >= 0x0300 && c <= 0x036F) || (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x303F) ||
           (c >= 0xFE00 && c <= 0xFE6F) || c >= 0xFFF0;
}

CharClass ClassOf(char32_t c) {
    if (IsDigit(c)) return CharClass::Digit;
    if (IsRightToLeftLetter(c)) return CharClass::RightToLeft;
    if (IsNeutral(c)) return CharClass::Neutral;
    return CharClass::LeftToRight;
}

RunKind KindOf(CharClass c) {
    return c == CharClass::RightToLeft ? RunKind::RightToLeft : c == CharClass::Digit ? RunKind::Digits : RunKind::LeftToRight;
}

struct Classified {
    size_t begin, end;
    CharClass cls;
};

std::vector<Classified> Classify(std::string_view s) {
    std::vector<Classified> out;
    for (size_t i = 0; i < s.size();) {
        const size_t b = i;
        const char32_t c = NextCodePoint(s, i);
        out.push_back({b, i, ClassOf(c)});
    }
    return out;
}

}  // namespace

bool ParagraphIsRightToLeft(std::string_view s) {
    for (size_t i = 0; i < s.size();) {
        const CharClass c = ClassOf(NextCodePoint(s, i));
        if (c == CharClass::RightToLeft) return true;
        if (c == CharClass::LeftToRight) return false;
    }
    return false;
}

bool NeedsBidiLayout(std::string_view s) {
    bool rtl = false, ltr = false;
    for (size_t i = 0; i < s.size();) {
        const CharClass c = ClassOf(NextCodePoint(s, i));
        rtl = rtl || c == CharClass::RightToLeft;
        ltr = ltr || c == CharClass::LeftToRight || c == CharClass::Digit;
    }
    return rtl && ltr;
}

std::vector<DirectionalRun> SplitDirectionalRuns(std::string_view s) {
    std::vector<Classified> chars = Classify(s);
    const RunKind paragraph = ParagraphIsRightToLeft(s) ? RunKind::RightToLeft : RunKind::LeftToRight;
    std::vector<RunKind> kinds(chars.size(), paragraph);
    // Each stretch of neutrals between the characters before and after it.
    std::optional<RunKind> before;
    for (size_t i = 0; i < chars.size();) {
        if (chars[i].cls != CharClass::Neutral) {
            before = kinds[i] = KindOf(chars[i].cls);
            ++i;
            continue;
        }
        size_t j = i;
        while (j < chars.size() && chars[j].cls == CharClass::Neutral) ++j;
        RunKind k = paragraph;
        if (before && j < chars.size()) {
            const RunKind after = KindOf(chars[j].cls);
            if (IsRightToLeft(*before) == IsRightToLeft(after)) k = *before;
        }
        std::fill(kinds.begin() + static_cast<std::ptrdiff_t>(i), kinds.begin() + static_cast<std::ptrdiff_t>(j), k);
        i = j;
    }
    std::vector<DirectionalRun> runs;
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!runs.empty() && runs.back().kind == kinds[i]) runs.back().end = chars[i].end;
        else runs.push_back({chars[i].begin, chars[i].end, kinds[i]});
    }
    return runs;
}

std::vector<size_t> VisualOrder(const std::vector<DirectionalRun>& runs, bool paragraphRightToLeft) {
    std::vector<size_t> order(runs.size());
    for (size_t i = 0; i < runs.size(); ++i) order[i] = i;
    if (!paragraphRightToLeft) return order;
    std::reverse(order.begin(), order.end());
    // Back into reading order: each stretch of left-to-right runs.
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j < order.size() && !IsRightToLeft(runs[order[j]].kind)) ++j;
        std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
        i = j == i ? i + 1 : j;
    }
    return order;
}

}  // namespace rt::sdl
