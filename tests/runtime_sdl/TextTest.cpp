#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "runtime/World.h"
#include "runtime/sdl/AssetPaths.h"
#include "runtime/sdl/FontLibrary.h"
#include "runtime/sdl/OffscreenRenderer.h"
#include "runtime/sdl/SceneRenderer.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "runtime/ui/TextInput.h"
#include "tests/runtime_sdl/SdlTestEnv.h"

namespace {

using rt::sdl::Face;
using rt::sdl::FontLibrary;
using rt::sdl::FontStyle;

// InkOf measures every pixel against this color, so it has to match what an empty rendered target
// shows; otherwise bare background would count as ink.
constexpr rt::Color kBackground{250, 243, 228, 255};

// The ink of the target: how many pixels differ from the background, and their extent.
struct Ink {
    int count = 0;
    // The extent starts inside out so that the first ink pixel sets all four edges. With no ink,
    // x1 - x0 stays hugely negative and passes any upper bound, which is why a lower bound on
    // count or width belongs beside such a check.
    int x0 = 1 << 30, x1 = -1, y0 = 1 << 30, y1 = -1;
};
Ink InkOf(const rt::sdl::OffscreenRenderer& r) {
    Ink ink;
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) {
            const rt::Color c = r.Pixel(x, y);
            // The three channel differences are summed, and anything under 60 is taken as
            // background, which drops faint edge pixels. Text of color 20, 20, 20 scores 230 + 223
            // + 208 = 661; the field color 200, 215, 235 used further down scores 50 + 28 + 7 = 85
            // and so counts as ink too.
            if (std::abs(c.r - kBackground.r) + std::abs(c.g - kBackground.g) + std::abs(c.b - kBackground.b) < 60)
                continue;
            ++ink.count;
            ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
            ink.y0 = std::min(ink.y0, y), ink.y1 = std::max(ink.y1, y);
        }
    return ink;
}

// The drivers are chosen in the suite setup because the renderer is a member, built anew with the
// fixture for each test.
struct SdlTextTest : ::testing::Test {
    static void SetUpTestSuite() { sdltest::UseDummyDrivers(); }
    rt::World world;
    rt::sdl::OffscreenRenderer out{540, 960};
    // Puts the text box in the middle of the target and returns the object, so a test can change
    // its Text component and render again.
    rt::GameObject* Label(const std::string& s, rt::Vec2 box, float size, const std::string& font = "body") {
        rt::GameObject* o = world.CreateObject("label");
        o->SetLocalPosition({540, 960});
        o->SetSize(box);
        auto* t = o->AddComponent<rt::Text>(s, size, rt::Color{20, 20, 20, 255});
        t->font = font;
        return o;
    }
};

TEST_F(SdlTextTest, FontsOfTheBuildAreThere) {
    // ASSERT stops here when the folder is not found, so that one cause is not reported again as
    // five missing faces.
    ASSERT_FALSE(rt::sdl::AssetPaths::Folder("fonts").empty());
    for (Face f :
         {Face::ComfortaaBold, Face::NotoSans, Face::NotoSansBold, Face::NotoSansArabic, Face::NotoSansArabicBold})
        EXPECT_TRUE(out.Fonts().HasFace(f)) << FontLibrary::FileName(f);
}

// A face is read only when a text needs it: Latin texts leave the Arabic faces out of memory.
TEST_F(SdlTextTest, AFaceIsOpenedOnlyWhenATextNeedsIt) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Load(rt::sdl::AssetPaths::Folder("fonts")));
    for (Face f : {Face::ComfortaaBold, Face::NotoSans, Face::NotoSansArabic}) EXPECT_FALSE(fonts.Opened(f));
    EXPECT_EQ(fonts.Choose(FontStyle::Body, "Best 1,234"), Face::NotoSans);
    EXPECT_TRUE(fonts.Opened(Face::NotoSans));
    EXPECT_FALSE(fonts.Opened(Face::NotoSansArabic));
    EXPECT_FALSE(fonts.Opened(Face::ComfortaaBold));
    EXPECT_EQ(fonts.Choose(FontStyle::Body, "عربى"), Face::NotoSansArabic);
    EXPECT_TRUE(fonts.Opened(Face::NotoSansArabic));
    EXPECT_NE(fonts.Get(Face::NotoSansArabic, 40), nullptr);
}

// One face serves every size: set to each in turn, it measures as a face opened at that size.
TEST_F(SdlTextTest, OneOpenFaceServesEverySize) {
    FontLibrary fonts;
    ASSERT_TRUE(fonts.Load(rt::sdl::AssetPaths::Folder("fonts")));
    const char* text = "Best 1,234";
    // The size and every pixel of the text set at px.
    auto setAt = [&](FontLibrary& lib, int px) {
        SDL_Surface* s = TTF_RenderUTF8_Blended(lib.Get(Face::NotoSans, px), text, SDL_Color{255, 255, 255, 255});
        std::pair<std::pair<int, int>, std::string> set{{s ? s->w : 0, s ? s->h : 0}, {}};
        if (s)
            for (int y = 0; y < s->h; ++y)
                set.second.append(static_cast<const char*>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * 4);
        SDL_FreeSurface(s);
        return set;
    };
    std::pair<int, int> last{0, 0};
    for (int px : {20, 28, 40, 64, 96, 28}) {
        const auto now = setAt(fonts, px);
        if (last.first < 96) {
            EXPECT_GT(now.first.first, last.first) << px;
            EXPECT_GT(now.first.second, last.second) << px;
        }
        last = now.first;
        FontLibrary fresh;
        ASSERT_TRUE(fresh.Load(rt::sdl::AssetPaths::Folder("fonts")));
        EXPECT_TRUE(now == setAt(fresh, px)) << px << ": not as a face opened at that size";
    }
    EXPECT_EQ(fonts.OpenCount(), 1u);
}

struct Sample {
    const char* text;
    FontStyle style;
    Face face;  // the face that must be chosen, having every glyph
};

TEST_F(SdlTextTest, EveryScriptFindsAFaceWithAllItsGlyphsAndRenders) {
    const Sample samples[] = {
        {"Veltrane 0123456789", FontStyle::Display, Face::ComfortaaBold},
        {"Українська ї є ґ І", FontStyle::Display, Face::ComfortaaBold},
        {"Русский ё Ж Щ", FontStyle::Display, Face::ComfortaaBold},
        {"Türkçe ğ ş ı İ Ö ü", FontStyle::Display, Face::ComfortaaBold},
        {"Українська ї є ґ", FontStyle::Body, Face::NotoSans},
        {"Türkçe ğ ş ı İ", FontStyle::BodyBold, Face::NotoSansBold},
        {"Português ção, Español ñ, Français œ, Deutsch ß", FontStyle::Body, Face::NotoSans},
        {"عربى", FontStyle::Body, Face::NotoSansArabic},
        {"العربية", FontStyle::BodyBold, Face::NotoSansArabicBold},
        {"عربى", FontStyle::Display, Face::NotoSansArabicBold},
    };
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.text);
        // The text takes part in the choice, not the style alone: Display leads to ComfortaaBold
        // for the Cyrillic sample but to NotoSansArabicBold for the Arabic one.
        const Face chosen = out.Fonts().Choose(s.style, s.text);
        EXPECT_EQ(chosen, s.face) << FontLibrary::FileName(chosen);
        EXPECT_TRUE(out.Fonts().Covers(chosen, s.text));

        // A fresh world for each sample keeps earlier labels, which sit at the same position, out
        // of the measured ink.
        rt::World w;
        rt::GameObject* o = w.CreateObject("label");
        o->SetLocalPosition({540, 960});
        o->SetSize({1000, 200});
        auto* t = o->AddComponent<rt::Text>(s.text, 60, rt::Color{20, 20, 20, 255});
        // Body and BodyBold share the font name "body" and differ only in the bold flag.
        t->font = s.style == FontStyle::Display ? "display" : "body";
        t->bold = s.style == FontStyle::BodyBold;
        out.Render(w);
        const Ink ink = InkOf(out);
        EXPECT_GT(ink.count, 150);
        EXPECT_LE(ink.y1 - ink.y0, 60);  // one line, about the size asked for (30 pixels plus accents)
    }
}

TEST_F(SdlTextTest, ArabicIsSetRightToLeftAndJoined) {
    // Joined (shaped) Arabic is narrower than its letters set apart in their isolated forms.
    TTF_Font* font = out.Fonts().Get(Face::NotoSansArabic, 48);
    ASSERT_NE(font, nullptr);
    // The font is set up for Arabic before any measuring, so the joined word and the single
    // letters are sized under the same settings.
    FontLibrary::PrepareForScript(font, rt::sdl::Script::Arabic);
    int joined = 0, h = 0;
    TTF_SizeUTF8(font, "عربى", &joined, &h);
    int apart = 0;
    // A letter alone in its string has no neighbor to join, so each width is that of the isolated
    // form.
    for (const char* letter : {"ع", "ر", "ب", "ى"}) {
        int w = 0;
        TTF_SizeUTF8(font, letter, &w, &h);
        apart += w;
    }
    EXPECT_LT(joined, apart);
    // One Arabic word decides the script even when Latin letters come first.
    EXPECT_EQ(FontLibrary::ScriptOf("abc عربى"), rt::sdl::Script::Arabic);
    EXPECT_EQ(FontLibrary::ScriptOf("Русский"), rt::sdl::Script::Cyrillic);
    EXPECT_EQ(FontLibrary::ScriptOf("Türkçe"), rt::sdl::Script::Latin);
}

TEST_F(SdlTextTest, AlignmentPlacesTheLineInTheBox) {
    rt::GameObject* o = Label("Veltrane", {800, 100}, 40);
    auto* t = o->GetComponent<rt::Text>();
    const int left = 270 - 200, right = 270 + 200;  // box edges in pixels
    t->alignment = rt::TextAlign::Left;
    out.Render(world);
    Ink ink = InkOf(out);
    EXPECT_NEAR(ink.x0, left, 4);
    t->alignment = rt::TextAlign::Right;
    out.Render(world);
    ink = InkOf(out);
    EXPECT_NEAR(ink.x1, right, 4);
    t->alignment = rt::TextAlign::Center;
    out.Render(world);
    ink = InkOf(out);
    EXPECT_NEAR((ink.x0 + ink.x1) / 2.0, 270, 3);
    EXPECT_NEAR((ink.y0 + ink.y1) / 2.0, 480, 6);
}

TEST_F(SdlTextTest, FitWidthShrinksLongTextAndOtherwiseItWraps) {
    const std::string longText = "A rather long line of text that cannot fit";
    // fitWidth is left as the component sets it, so this half also pins shrinking as the default.
    // The box of 400 units spans pixels 170 to 370.
    rt::GameObject* o = Label(longText, {400, 300}, 48);
    out.Render(world);
    Ink ink = InkOf(out);
    EXPECT_GE(ink.x0, 270 - 100 - 1);
    EXPECT_LE(ink.x1, 270 + 100 + 1);
    EXPECT_GT(ink.x1 - ink.x0, 180);  // shrunk to the box, not below it
    EXPECT_LT(ink.y1 - ink.y0, 24);

    o->GetComponent<rt::Text>()->fitWidth = false;
    out.Render(world);
    ink = InkOf(out);
    // The box is 200 pixels wide, with one more allowed on either side, as in the bounds above.
    EXPECT_LE(ink.x1 - ink.x0, 202);
    EXPECT_GT(ink.y1 - ink.y0, 50);  // several lines at the full size
}

TEST_F(SdlTextTest, TextFieldShowsPlaceholderTextAndCaret) {
    rt::GameObject* o = world.CreateObject("field");
    o->SetLocalPosition({540, 960});
    o->SetSize({600, 100});
    o->AddComponent<rt::Image>(rt::Color{200, 215, 235, 255}, "", 20);
    auto* field = o->AddComponent<rt::TextInput>();
    field->placeholder = "Your name";
    out.Render(world);
    const Ink placeholder = InkOf(out);
    // The field covers 300 by 50 = 15000 pixels and its fill alone counts as ink, so the floor of
    // 14000 leaves some slack.
    EXPECT_GT(placeholder.count, 14000);  // the box, with the faded placeholder in it

    // Dark pixels inside the field: the text, and the caret when focused.
    auto dark = [&] {
        // InkOf can't tell text from the field's fill, so this looks for low red: the fill has
        // 200. The scanned area takes in the whole field, and only the count and the horizontal
        // extent are filled in.
        Ink ink;
        for (int y = 430; y < 530; ++y)
            for (int x = 120; x < 420; ++x)
                if (out.Pixel(x, y).r < 100) ++ink.count, ink.x0 = std::min(ink.x0, x), ink.x1 = std::max(ink.x1, x);
        return ink;
    };
    field->text = "Ольга";
    out.Render(world);
    const Ink text = dark();
    EXPECT_GT(text.count, 100);
    EXPECT_NEAR(text.x0, 270 - 150 + 11, 4);  // left aligned after the padding

    field->Focus();
    out.Render(world);  // world time 0: the caret is showing
    // ClearFocus is static, so focus reaches beyond this one field and is dropped before the test
    // ends. The frame is already drawn, so the caret is still there to count.
    rt::TextInput::ClearFocus();
    const Ink withCaret = dark();
    EXPECT_GT(withCaret.count, text.count + 20);
    EXPECT_GT(withCaret.x1, text.x1 + 2);
}

// The caret blinks from the last keystroke and, 10 s after it, stays shown and still: the game
// then has no timed change left to wake for, and a left-focused field idles.
TEST_F(SdlTextTest, CaretStopsBlinkingTenSecondsAfterTyping) {
    rt::GameObject* o = world.CreateObject("field");
    o->SetLocalPosition({540, 960});
    o->SetSize({600, 100});
    auto* field = o->AddComponent<rt::TextInput>();
    field->text = "Ann";
    auto caretInk = [&] {
        out.Render(world);
        int n = 0;
        for (int y = 430; y < 530; ++y)
            for (int x = 120; x < 420; ++x) n += out.Pixel(x, y).r < 100;
        return n;
    };
    const int textOnly = caretInk();
    using rt::sdl::SceneRenderer;

    world.Idle(3.3);
    field->Focus();
    world.Idle(0.2);
    EXPECT_NEAR(*SceneRenderer::NextTimedChange(world.Time()), 3.9, 1e-9) << "blinks from the focus";
    world.Idle(4.55);  // 4.75 s after: in a hidden phase
    EXPECT_EQ(caretInk(), textOnly);
    const uint64_t hidden = SceneRenderer::TimedStateHash(world.Time());
    field->Type("e");  // a keystroke shows it again at once
    EXPECT_NE(SceneRenderer::TimedStateHash(world.Time()), hidden);
    const uint64_t shown = SceneRenderer::TimedStateHash(world.Time());

    world.Idle(9.9);
    ASSERT_TRUE(SceneRenderer::NextTimedChange(world.Time()));
    EXPECT_NEAR(*SceneRenderer::NextTimedChange(world.Time()) - world.Time(), 0.1, 1e-9);
    world.Idle(0.85);  // 10.75 s without typing: would be hidden if it still blinked
    EXPECT_FALSE(SceneRenderer::NextTimedChange(world.Time()));
    EXPECT_EQ(SceneRenderer::TimedStateHash(world.Time()), shown);
    EXPECT_GT(caretInk(), textOnly + 20);
    world.Idle(3600);
    EXPECT_FALSE(SceneRenderer::NextTimedChange(world.Time()));
    rt::TextInput::ClearFocus();
}

}  // namespace

// At its rendered size text is written straight into the software renderer's pixels; the
// picture must be the one the renderer's own copies give, to the bit: white, dark and faded
// labels overlapping (so text lands on text), one cut to its box, one in Arabic with numbers
// (set run by run), and a turned one (which still goes through the renderer).
TEST_F(SdlTextTest, TextWrittenIntoThePixelsIsTheRenderersCopyToTheBit) {
    struct Line {
        const char* text;
        rt::Vec3 at;
        rt::Vec2 box;
        float size, rotation;
        rt::Color color;
        bool clip;
    };
    const Line lines[] = {
        {"2048 Veltrane", {500, 1500}, {900, 200}, 120, 0, {255, 255, 255, 255}, false},
        {"Score 1863", {520, 1480}, {900, 200}, 96, 0, {40, 36, 34, 255}, false},
        {"faded", {560, 1460}, {900, 200}, 140, 0, {30, 90, 200, 110}, false},
        {"Cut off at the box", {540, 1000}, {300, 60}, 80, 0, {200, 30, 30, 255}, true},
        {"النقاط 1863", {540, 700}, {900, 200}, 72, 0, {20, 120, 60, 255}, false},
        {"Turned", {540, 400}, {600, 200}, 90, 20, {10, 10, 10, 200}, false},
    };
    for (const Line& l : lines) {
        rt::GameObject* o = world.CreateObject("label");
        o->SetLocalPosition(l.at);
        o->SetLocalRotation(l.rotation);
        o->SetSize(l.box);
        auto* t = o->AddComponent<rt::Text>(l.text, l.size, l.color);
        t->clipToBox = l.clip;
        t->fitWidth = !l.clip;
    }
    out.Render(world);
    rt::sdl::OffscreenRenderer through{540, 960};
    through.Scene().SetTarget(nullptr);
    through.Render(world);
    int differ = 0;
    for (int y = 0; y < 960; ++y)
        for (int x = 0; x < 540; ++x) {
            const rt::Color a = out.Pixel(x, y), b = through.Pixel(x, y);
            if ((a.r != b.r || a.g != b.g || a.b != b.b || a.a != b.a) && differ++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") differs";
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(InkOf(out).count, 5000);
    // The cut line keeps to its box (150 x 30 pixels about row 460).
    int inkOutside = 0, inkInside = 0;
    for (int x = 0; x < 540; ++x) {
        const bool ink = !sdltest::Near(out.Pixel(x, 460), kBackground, 0);
        (x < 193 || x > 347 ? inkOutside : inkInside) += ink;
    }
    EXPECT_EQ(inkOutside, 0);
    EXPECT_GT(inkInside, 10);
}
