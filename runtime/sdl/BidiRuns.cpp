/*
 * Resolves embedding levels once for a whole paragraph, then cuts and orders each wrapped line
 * from those stored levels. The constructor decodes the text into one record per code point,
 * holding its byte range, type and level; Line looks up its records by byte offset, has FriBidi
 * reorder them and groups them into runs. The two yes-or-no queries look at character types only
 * and skip the levels. Arrays indexed by code point run in parallel throughout, and byte offsets
 * appear only at the edges.
 */
#include "runtime/sdl/BidiRuns.h"

#include <fribidi.h>

#include <algorithm>

#include "runtime/sdl/FontLibrary.h"

namespace rt::sdl {
namespace {

// NextCodePoint moves i past what it read, so each pair is the byte range of the code point at the
// same index: "a" and a Hebrew letter give (0, 1) and (1, 3).
std::vector<FriBidiChar> CodePoints(std::string_view s, std::vector<std::pair<size_t, size_t>>* bytes = nullptr) {
    std::vector<FriBidiChar> out;
    for (size_t i = 0; i < s.size();) {
        const size_t b = i;
        out.push_back(static_cast<FriBidiChar>(NextCodePoint(s, i)));  // invalid bytes read as U+FFFD
        if (bytes) bytes->emplace_back(b, i);
    }
    return out;
}

bool IsNumber(uint32_t type) { return type == FRIBIDI_TYPE_EN || type == FRIBIDI_TYPE_AN; }

}  // namespace

// The text is a view, so its storage must outlive the paragraph for Text(); Line needs only the
// decoded records.
BidiParagraph::BidiParagraph(std::string_view utf8) : text(utf8) {
    std::vector<std::pair<size_t, size_t>> bytes;
    const std::vector<FriBidiChar> cps = CodePoints(utf8, &bytes);
    const auto len = static_cast<FriBidiStrIndex>(cps.size());
    std::vector<FriBidiCharType> types(cps.size());
    std::vector<FriBidiBracketType> brackets(cps.size());
    std::vector<FriBidiLevel> levels(cps.size());
    fribidi_get_bidi_types(cps.data(), len, types.data());
    fribidi_get_bracket_types(cps.data(), len, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong letter
    // FriBidi returns the highest level plus one, so zero can only mean failure. It also writes
    // the direction it found back into `direction`.
    const bool ok = cps.empty() || fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), len, &direction,
                                                                       levels.data()) != 0;
    if (!ok) std::fill(levels.begin(), levels.end(), FriBidiLevel{0});  // out of memory: left to right
    rightToLeft = ok && FRIBIDI_IS_RTL(direction);
    chars.reserve(cps.size());
    for (size_t i = 0; i < cps.size(); ++i)
        chars.push_back(
            {bytes[i].first, bytes[i].second, static_cast<uint32_t>(types[i]), static_cast<int>(levels[i])});
}

LineLayout BidiParagraph::Line(size_t begin, size_t end) const {
    LineLayout out;
    // Records are sorted by their first byte, so two binary searches find the line; an empty range
    // gives an empty layout.
    const auto first =
        std::lower_bound(chars.begin(), chars.end(), begin, [](const Char& c, size_t at) { return c.begin < at; });
    const auto last = std::lower_bound(first, chars.end(), end, [](const Char& c, size_t at) { return c.begin < at; });
    const auto count = static_cast<size_t>(last - first);
    if (count == 0) return out;

    // FriBidi reorders the line (and resets its trailing spaces to the paragraph's level).
    std::vector<FriBidiCharType> types(count);
    std::vector<FriBidiLevel> levels(count);
    std::vector<FriBidiStrIndex> map(count);
    for (size_t i = 0; i < count; ++i) {
        types[i] = static_cast<FriBidiCharType>(first[static_cast<std::ptrdiff_t>(i)].type);
        levels[i] = static_cast<FriBidiLevel>(first[static_cast<std::ptrdiff_t>(i)].level);
        map[i] = static_cast<FriBidiStrIndex>(i);
    }
    const FriBidiParType direction = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    // Afterwards map[v] is the line index of the character shown at position v. Clearing
    // REORDER_NSM keeps FriBidi from moving marks back behind their letters after a reversal. On
    // failure the map returns to reading order.
    if (!fribidi_reorder_line(FRIBIDI_FLAGS_DEFAULT & ~FRIBIDI_FLAG_REORDER_NSM, types.data(),
                              static_cast<FriBidiStrIndex>(count), 0, direction, levels.data(), nullptr, map.data())) {
        for (size_t i = 0; i < count; ++i) map[i] = static_cast<FriBidiStrIndex>(i);
    }
    std::vector<size_t> shownAt(count);
    // The inverse of map: from a character's index to its place on screen.
    for (size_t v = 0; v < count; ++v) shownAt[static_cast<size_t>(map[v])] = v;

    // Runs of one level and one kind; a neutral joins the run before it (or the one after it
    // at the start of a level).
    std::vector<RunKind> kinds(count);
    for (size_t i = 0; i < count; ++i) {
        if (levels[i] % 2)
            kinds[i] = RunKind::RightToLeft;
        else if (IsNumber(types[i]))
            kinds[i] = RunKind::Digits;
        else if (FRIBIDI_IS_LETTER(types[i]))
            kinds[i] = RunKind::LeftToRight;
        else if (i > 0 && levels[i - 1] == levels[i])
            kinds[i] = kinds[i - 1];
        else {
            // Looks ahead within the level for the first letter or number. In "(12 ab" the bracket
            // finds a digit and joins the Digits run "(12 ", and "ab" starts the next.
            size_t j = i;
            while (j < count && levels[j] == levels[i] && !FRIBIDI_IS_LETTER(types[j]) && !IsNumber(types[j])) ++j;
            kinds[i] =
                j < count && levels[j] == levels[i] && IsNumber(types[j]) ? RunKind::Digits : RunKind::LeftToRight;
        }
    }
    // Two Hebrew letters, a space and "12" in a right-to-left paragraph have levels 1 1 1 2 2 and
    // are shown at 4 3 2 0 1. The runs are bytes [0, 5) and [5, 7) with leftmost places 2 and 0,
    // so `visual` becomes {1, 0}.
    std::vector<size_t> leftmost;  // per run: the display position of its leftmost character
    for (size_t i = 0; i < count; ++i) {
        const Char& c = first[static_cast<std::ptrdiff_t>(i)];
        if (!out.runs.empty() && out.runs.back().level == levels[i] && out.runs.back().kind == kinds[i]) {
            out.runs.back().end = c.end;
            leftmost.back() = std::min(leftmost.back(), shownAt[i]);
        } else {
            out.runs.push_back({c.begin, c.end, kinds[i], levels[i]});
            leftmost.push_back(shownAt[i]);
        }
    }
    out.visual.resize(out.runs.size());
    for (size_t i = 0; i < out.visual.size(); ++i) out.visual[i] = i;
    // No two runs share a leftmost place, since each character has its own, so the order is
    // definite.
    std::sort(out.visual.begin(), out.visual.end(), [&](size_t a, size_t b) { return leftmost[a] < leftmost[b]; });
    return out;
}

bool ParagraphIsRightToLeft(std::string_view s) {
    const std::vector<FriBidiChar> cps = CodePoints(s);
    std::vector<FriBidiCharType> types(cps.size());
    fribidi_get_bidi_types(cps.data(), static_cast<FriBidiStrIndex>(cps.size()), types.data());
    // Text without a strong letter yields a neutral direction, which does not count as right to
    // left.
    return FRIBIDI_IS_RTL(fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size())));
}

bool NeedsBidiLayout(std::string_view s) {
    const std::vector<FriBidiChar> cps = CodePoints(s);
    std::vector<FriBidiCharType> types(cps.size());
    fribidi_get_bidi_types(cps.data(), static_cast<FriBidiStrIndex>(cps.size()), types.data());
    bool rtl = false, ltr = false;
    for (FriBidiCharType t : types) {
        rtl = rtl || (FRIBIDI_IS_LETTER(t) && FRIBIDI_IS_RTL(t));
        // Numbers count on this side because their digits run left to right even among
        // right-to-left letters. Hebrew with "12" needs layout; Hebrew with only spaces or
        // punctuation does not.
        ltr = ltr || (FRIBIDI_IS_LETTER(t) && !FRIBIDI_IS_RTL(t)) || IsNumber(t);
    }
    return rtl && ltr;
}

// The paragraph is a temporary, but the layout holds byte offsets and no views, so it stays valid.
LineLayout LayoutLine(std::string_view utf8) { return BidiParagraph(utf8).Line(0, utf8.size()); }

}  // namespace rt::sdl
