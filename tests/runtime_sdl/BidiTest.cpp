#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "runtime/World.h"
#include "runtime/sdl/BidiRuns.h"
#include "runtime/sdl/MixedLine.h"
#include "runtime/sdl/OffscreenRenderer.h"
#include "runtime/ui/Text.h"
#include "tests/runtime_sdl/SdlTestEnv.h"

namespace {

using rt::sdl::Face;
using rt::sdl::FontStyle;
using rt::sdl::RunKind;

// One-letter names keep the table of cases below readable.
constexpr RunKind R = RunKind::RightToLeft, L = RunKind::LeftToRight, D = RunKind::Digits;

// One line of text and its expected layout. The runs joined together give the text again, spaces
// and invalid bytes included. A visual order of {1, 0} puts the second run leftmost, as when a
// number ends an Arabic line; {3, 1, 2, 0} reverses the line but keeps a Latin word and the number
// after it in their own order.
struct SplitCase {
    const char* name;
    std::string text;
    bool needsBidi;
    std::vector<std::pair<std::string, RunKind>> runs;  // reading order
    std::vector<size_t> visual;                         // run indices from left to right
};

TEST(BidiRuns, SplitsTextIntoDirectionalRunsAndOrdersThemForDisplay) {
    const SplitCase cases[] = {
        {"pure Arabic", "مرحبا بك", false, {{"مرحبا بك", R}}, {0}},
        {"Arabic and a number", "أفضل نتيجة 2430", true, {{"أفضل نتيجة ", R}, {"2430", D}}, {1, 0}},
        {"Arabic and a Latin name", "مرحبًا بك في Veltrane", true, {{"مرحبًا بك في ", R}, {"Veltrane", L}}, {1, 0}},
        {"Latin with an Arabic word", "Play عربى now", true, {{"Play ", L}, {"عربى", R}, {" now", L}}, {0, 1, 2}},
        {"neutrals between numbers and Arabic",
         "لوحة 8 في 8، أفضل",
         true,
         {{"لوحة ", R}, {"8", D}, {" في ", R}, {"8", D}, {"، أفضل", R}},
         {4, 3, 2, 1, 0}},
        {"a word and a number side by side keep their order",
         "في Veltrane 2 اليوم",
         true,
         {{"في ", R}, {"Veltrane ", L}, {"2", D}, {" اليوم", R}},
         {3, 1, 2, 0}},
        {"punctuation ending an Arabic line",
         "مرحبًا بك في Veltrane!",
         true,
         {{"مرحبًا بك في ", R}, {"Veltrane", L}, {"!", R}},
         {2, 1, 0}},
        {"brackets around a number", "(2430) عربى", true, {{"(", R}, {"2430", D}, {") عربى", R}}, {2, 1, 0}},
        {"punctuation opening a Latin line", "«Veltrane» عربى", true, {{"«Veltrane» ", L}, {"عربى", R}}, {0, 1}},
        {"Arabic-Indic digits", "النتيجة ٢٤٣٠", true, {{"النتيجة ", R}, {"٢٤٣٠", D}}, {1, 0}},
        {"invalid bytes are neutrals", "عربى \xff\xc3 12", true, {{"عربى \xff\xc3 ", R}, {"12", D}}, {1, 0}},
        {"Latin only", "Veltrane 2430", false, {{"Veltrane ", L}, {"2430", D}}, {0, 1}},
        {"a grouped number", "النتيجة 1,250 نقطة", true, {{"النتيجة ", R}, {"1,250", D}, {" نقطة", R}}, {2, 1, 0}},
        // Bare, its numbers would be laid out one by one from the right ("02-01-2027").
        {"a date between left-to-right marks reads in its own order",
         "يومي \u200E2027-01-02\u200E",
         true,
         {{"يومي ", R}, {"\u200E", L}, {"2027-01-02", D}, {"\u200E", L}},
         {1, 2, 3, 0}},
        {"a trailing space takes the paragraph's side",
         "Play عربى ",
         true,
         {{"Play ", L}, {"عربى", R}, {" ", L}},
         {0, 1, 2}},
    };
    for (const SplitCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rt::sdl::NeedsBidiLayout(c.text), c.needsBidi);
        const rt::sdl::LineLayout line = rt::sdl::LayoutLine(c.text);
        std::vector<std::pair<std::string, RunKind>> got;
        for (const auto& r : line.runs) got.emplace_back(c.text.substr(r.begin, r.end - r.begin), r.kind);
        EXPECT_EQ(got, c.runs);
        EXPECT_EQ(line.visual, c.visual);
    }
}

TEST(BidiRuns, EachLineOfAWrappedParagraphKeepsTheParagraphsDirection) {
    // The second line starts with a Latin word: on its own it would read left to right, as a
    // line of a right-to-left paragraph it stays right to left, the word on its right side.
    const std::string text = "اضغط هنا Veltrane ثم 1250";
    // The direction is settled from the whole text, which starts in Arabic, before any line is
    // taken from it.
    const rt::sdl::BidiParagraph paragraph(text);
    ASSERT_TRUE(paragraph.RightToLeft());
    const size_t second = text.find("Veltrane");
    // The range is in bytes of the whole paragraph, not of the line, and so are the bounds of the
    // runs it returns.
    const rt::sdl::LineLayout line = paragraph.Line(second, text.size());
    std::vector<std::string> shown;
    for (size_t i : line.visual)
        shown.push_back(text.substr(line.runs[i].begin, line.runs[i].end - line.runs[i].begin));
    // From left to right: the number that ends the line, the Arabic word with the spaces on both
    // sides, and the Latin word that starts it.
    EXPECT_EQ(shown, (std::vector<std::string>{"1250", " ثم ", "Veltrane"}));
}

struct MixedLineTest : ::testing::Test {
    // Runs before any fixture object exists, so the dummy drivers are in place when the renderer
    // member is constructed.
    static void SetUpTestSuite() { sdltest::UseDummyDrivers(); }
    rt::sdl::OffscreenRenderer out{540, 960};

    // The darkness of every pixel of a left-aligned label drawn at the centre of the target.
    struct Picture {
        int width = 0, height = 0;
        std::vector<int> ink;
        // Rows outside the picture count as blank, which lets the comparison below shift a picture
        // up or down. Only y is checked, so x has to stay within the width.
        int At(int x, int y) const { return y < 0 || y >= height ? 0 : ink[static_cast<size_t>(y * width + x)]; }
    };
    // Builds a new world for each picture, so nothing from an earlier label is left in it. Both
    // labels share position, size and left alignment, so their left edges line up and only a
    // vertical shift has to be searched for.
    Picture Draw(const std::string& text) {
        rt::World world;
        rt::GameObject* o = world.CreateObject("label");
        o->SetLocalPosition({540, 960});
        o->SetSize({1000, 200});
        auto* t = o->AddComponent<rt::Text>(text, 64, rt::Color{20, 20, 20, 255});
        t->alignment = rt::TextAlign::Left;
        out.Render(world);
        Picture p{out.Width(), out.Height(), {}};
        // Filled row by row, the order At relies on. The text is dark, so ink is how far the red
        // channel falls below the background's, never less than 0.
        for (int y = 0; y < p.height; ++y)
            for (int x = 0; x < p.width; ++x) p.ink.push_back(std::max(0, out.colors.background.r - out.Pixel(x, y).r));
        return p;
    }
};

TEST_F(MixedLineTest, NumberInArabicReadsLeftToRightAtTheLeftEnd) {
    // In a right-to-left line the number ends it, on the left, with its digits in order: the
    // left end of the line shows the same ink as "2430" set on its own.
    const Picture mixed = Draw("أفضل نتيجة 2430");
    // How far the mixed line differs from `alone` where `alone` has ink, at the best vertical
    // offset (the lines differ in height), relative to that ink.
    auto differenceFrom = [&](const Picture& alone) {
        long ink = 0;
        for (int v : alone.ink) ink += v;
        // Negative means no offset has been tried yet; a real difference is 0 or more.
        long best = -1;
        for (int dy = -20; dy <= 20; ++dy) {
            long diff = 0;
            // Only pixels where the lone number has ink are compared, so the Arabic words further
            // right in the mixed line add nothing to the difference.
            for (int y = 0; y < alone.height; ++y)
                for (int x = 0; x < alone.width; ++x)
                    if (alone.At(x, y) > 0) diff += std::abs(mixed.At(x, y + dy) - alone.At(x, y));
            if (best < 0 || diff < best) best = diff;
        }
        // A share of the number's own ink: 0.05 means 5 percent of it differs at the best of the
        // 41 offsets. The lower bound of 1 avoids dividing by zero for an empty picture.
        return static_cast<double>(best) / static_cast<double>(std::max(ink, 1L));
    };
    EXPECT_LT(differenceFrom(Draw("2430")), 0.05);
    EXPECT_GT(differenceFrom(Draw("0342")), 0.3);  // the comparison tells the order apart

    std::vector<rt::sdl::PlacedRun> placed;
    SDL_Surface* line = rt::sdl::RenderMixedLine(out.Fonts(), FontStyle::Body, 48, "أفضل نتيجة 2430", &placed);
    ASSERT_NE(line, nullptr);
    // Placed runs come from left to right, not in reading order: the digits, last in the text, are
    // first and start at x = 0. The Arabic run follows with no gap, so the two widths add up to
    // the surface's.
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].run.kind, RunKind::Digits);
    EXPECT_EQ(placed[0].x, 0);
    EXPECT_EQ(placed[1].x, placed[0].width);
    EXPECT_EQ(line->w, placed[0].width + placed[1].width);
    // The surface belongs to the caller, here and in the tests below.
    SDL_FreeSurface(line);
}

TEST_F(MixedLineTest, WrappedMixedTextIsBrokenIntoLinesEachSetRunByRun) {
    const std::string text = "أفضل نتيجة 1250 في لعبة Veltrane اليوم\nالنتيجة 2430";
    std::vector<std::string_view> lines;
    SDL_Surface* wrapped = rt::sdl::RenderMixedText(out.Fonts(), FontStyle::Body, 40, text, 300, 1, &lines);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_LE(wrapped->w, 300);
    // The newline alone makes two lines, so a third shows that the first paragraph was also
    // wrapped at 300 pixels.
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back(), "النتيجة 2430") << "the line break starts a paragraph";
    std::string joined;
    for (auto l : lines) joined += l;
    // Only the newline is missing from the joined lines; spaces at the points where the text
    // wrapped stay part of a line.
    EXPECT_EQ(joined + "", std::string(text).erase(text.find('\n'), 1)) << "no byte lost or doubled";
    SDL_Surface* one = rt::sdl::RenderMixedLine(out.Fonts(), FontStyle::Body, 40, "أفضل");
    ASSERT_NE(one, nullptr);
    // Lines may sit closer than a single line's height, but by no more than a fifth, so a picture
    // with lines missing would be too low.
    EXPECT_GE(wrapped->h, static_cast<int>(lines.size()) * one->h * 8 / 10);
    SDL_FreeSurface(one);
    SDL_FreeSurface(wrapped);
}

TEST_F(MixedLineTest, EveryRunIsSetInAFaceThatHasAllItsGlyphs) {
    const std::string texts[] = {"مرحبًا بك في Veltrane!", "لوحة 8 في 8، أفضل نتيجة 2430", "Play عربى now"};
    for (FontStyle style : {FontStyle::Display, FontStyle::Body, FontStyle::BodyBold})
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            std::vector<rt::sdl::PlacedRun> placed;
            SDL_Surface* line = rt::sdl::RenderMixedLine(out.Fonts(), style, 40, text, &placed);
            ASSERT_NE(line, nullptr);
            SDL_FreeSurface(line);
            for (const auto& p : placed) {
                // Asks for the face that the run reports, at the size it was drawn in, so the
                // glyph check looks at the font really used.
                TTF_Font* font = out.Fonts().Get(p.face, 40);
                ASSERT_NE(font, nullptr);
                const std::string_view part = std::string_view(text).substr(p.run.begin, p.run.end - p.run.begin);
                // No step in the loop header: NextCodePoint moves i past the character it reads,
                // which may take several bytes.
                for (size_t i = 0; i < part.size();) {
                    const char32_t c = rt::sdl::NextCodePoint(part, i);
                    if (c == ' ') continue;
                    // The plus turns the character into a plain integer, so the message prints its
                    // code in hex.
                    EXPECT_TRUE(TTF_GlyphIsProvided32(font, static_cast<Uint32>(c))) << "U+" << std::hex << +c;
                }
                // Latin text and digits have to keep their own faces even inside an Arabic line,
                // where an Arabic face might also contain the glyphs.
                if (p.run.kind != RunKind::RightToLeft) {
                    EXPECT_NE(p.face, Face::NotoSansArabic);
                    EXPECT_NE(p.face, Face::NotoSansArabicBold);
                }
            }
        }
}

}  // namespace
