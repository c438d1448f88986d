// The laid-out panels as drawn, in every language: what a label says must stay clear of the
// marks beside it and inside the button or badge that carries it. Each part is drawn on its own
// by the game's renderer and its ink measured, so longer words or another script show up as
// they would on screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "app/screens/EngagementPanels.h"
#include "app/screens/GamePanels.h"
#include "app/screens/OnlinePanels.h"
#include "app/screens/Screens.h"
#include "app/screens/StatisticsPanel.h"
#include "presentation/leaderboard/LeaderboardRow.h"
#include "presentation/panels/SettingsWiring.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/sdl/OffscreenRenderer.h"
#include "runtime/ui/Graphic.h"
#include "runtime/ui/Text.h"
#include "settings/Language.h"
#include "settings/LocalizationManager.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane {
namespace {

// Inclusive pixel bounds. The box starts inside out, x0 at INT_MAX and x1 at -1, so the first
// pixel replaces both through min and max, and a box that met no pixel stays Empty.
struct Box {
    int x0 = INT_MAX, y0 = INT_MAX, x1 = -1, y1 = -1;
    bool Empty() const { return x1 < x0; }
};

// Lets a failed check print its boxes, for example as [10..42 x 5..20].
std::ostream& operator<<(std::ostream& os, const Box& b) {
    return os << "[" << b.x0 << ".." << b.x1 << " x " << b.y0 << ".." << b.y1 << "]";
}

struct PanelLayoutTest : ::testing::Test {
    // The last argument 0 leaves a driver already set in the environment in force; otherwise the
    // dummy drivers let SDL run without a display or a sound device.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "dummy", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
    }
    rt::TestWorld tw;
    rt::sdl::OffscreenRenderer out{720, 1280};

    void SetUp() override {
        ASSERT_TRUE(out.Ok());
        rt::World& world = tw.world();
        world.Device().language = "en_GB.UTF-8";
        screens::InstallGameContent(world);
        // The settings managers are created on an empty screen, so that they exist before the game
        // screen is loaded.
        world.RegisterScreen("Blank", [](rt::World&) {});
        world.LoadScreenNow("Blank");
        CreateSettingsManagers(world);
        tw.Step(2);
        tw->LoadScreen("Game");
        tw.Advance(2.5);
    }

    // The panel is handed back a second after it is created, not in its first frame. The caller
    // destroys it.
    rt::GameObject* Open(const rt::TemplatePtr& panel) {
        rt::GameObject* p = tw->Instantiate(panel, tw->FindWithTag("Canvas"));
        tw.Advance(1.0);
        return p;
    }

    /// The pixels `part` draws, everything else in the world switched off (but `except` and
    /// what is under it).
    Box InkOf(const rt::GameObject* part, const rt::GameObject* except = nullptr) {
        // Only graphics that are enabled now are collected, so switching them all on again
        // restores the earlier state and one that was off stays off.
        std::vector<rt::Component*> off;
        std::vector<rt::GameObject*> stack;
        for (const auto& r : tw->Roots()) stack.push_back(r.get());
        while (!stack.empty()) {
            rt::GameObject* o = stack.back();
            stack.pop_back();
            // Children are pushed before the object itself is judged, because an object to be
            // hidden can have the measured part somewhere below it.
            for (rt::GameObject* c : o->Children()) stack.push_back(c);
            const bool shown =
                (o == part || o->IsDescendantOf(part)) && !(except && (o == except || o->IsDescendantOf(except)));
            if (shown) continue;
            for (const auto& c : o->Components())
                if (c->IsAlive() && c->Enabled() && dynamic_cast<rt::Graphic*>(c.get())) off.push_back(c.get());
        }
        // Components are disabled instead of whole objects, since deactivating an ancestor of the
        // part would take the part with it.
        for (rt::Component* c : off) c->SetEnabled(false);
        out.Scene().Invalidate();
        out.Render(tw.world());
        // The picture is already in `out`, so the world is restored before the pixels are read.
        // The picture stays there until the next render, which the rotation test relies on.
        for (rt::Component* c : off) c->SetEnabled(true);
        const rt::Color bg = out.colors.background;
        Box b;
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x) {
                const rt::Color c = out.Pixel(x, y);
                // Differences are summed over the three channels, and a sum below 40 counts as
                // background: 10, 10 and 15 give 35 and are skipped, so very faint edge pixels do
                // not widen the box.
                if (std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) < 40) continue;
                b.x0 = std::min(b.x0, x), b.x1 = std::max(b.x1, x);
                b.y0 = std::min(b.y0, y), b.y1 = std::max(b.y1, y);
            }
        return b;
    }

    /// The label's ink keeps `margin` pixels from either side of its carrier's ink.
    void ExpectInside(rt::GameObject* carrier, const std::string& what, int margin) {
        SCOPED_TRACE(what);
        rt::GameObject* label = carrier->FindChild("Label");
        ASSERT_NE(label, nullptr);
        const Box face = InkOf(carrier, label);
        const Box text = InkOf(label);
        // The face needs no such check: if it were empty, its x0 of INT_MAX would make the first
        // difference negative and fail the margin.
        ASSERT_FALSE(text.Empty());
        EXPECT_GE(text.x0 - face.x0, margin) << "text " << text << " in " << face;
        EXPECT_GE(face.x1 - text.x1, margin) << "text " << text << " in " << face;
    }

    /// Whether the label is drawn at its own type size: laid out on one line in a box far too
    /// wide to need shrinking, its ink is no wider than the box it has.
    void ExpectUnshrunk(rt::GameObject* carrier, const std::string& what) {
        rt::GameObject* label = carrier->FindChild("Label");
        ASSERT_NE(label, nullptr) << what;
        ExpectLabelUnshrunk(label, what);
    }
    void ExpectLabelUnshrunk(rt::GameObject* label, const std::string& what) {
        SCOPED_TRACE(what);
        const rt::Vec2 box = label->Size();
        label->SetSize({box.x * 6, box.y});
        const Box natural = InkOf(label);
        label->SetSize(box);
        ASSERT_FALSE(natural.Empty());
        const float boxPx = box.x * out.Width() / 1080.0f;
        // A few per cent less does not read as another type; a tenth does.
        EXPECT_LE(natural.x1 - natural.x0 + 1, boxPx * 1.06f)
            << "drawn smaller than its neighbours to fit: " << natural << " in " << boxPx << " px";
    }

    static std::string Name(Language l) { return std::to_string(static_cast<int>(l)); }
};

// Pixels of the 720-wide picture: 24 is 36 units of the 1080-wide layout.
constexpr int kButtonMargin = 24;
// Least distance between the star and its label, in the same pixels: 9 units of the layout.
constexpr int kGap = 6;

TEST_F(PanelLayoutTest, GameOverPanelLabelsClearTheirStarAndFitTheirButtons) {
    for (Language language : kAllLanguages) {
        SCOPED_TRACE(LanguageName(language));
        LocalizationManager::Instance(tw)->SetLanguage(language);
        tw.Step(2);
        rt::GameObject* panel = Open(screens::GameOverPanelTemplate());
        rt::GameObject* best = tw->FindByName("NewBest", true);
        ASSERT_NE(best, nullptr);
        best->SetActive(true);
        tw.Advance(1.5);  // the star's burst and turn are over
        const Box star = InkOf(best->FindChild("Star"));
        const Box label = InkOf(best->FindChild("Label"));
        ASSERT_FALSE(star.Empty());
        ASSERT_FALSE(label.Empty());
        const bool apart = star.x1 + kGap <= label.x0 || label.x1 + kGap <= star.x0;
        EXPECT_TRUE(apart) << "star " << star << " label " << label;
        ExpectInside(best, "new best badge", kButtonMargin);
        rt::GameObject* window = panel->FindChild("Window");
        for (const char* button : {"PlayAgain", "Home", "SeeScreenshot", "ShareScreenshot"})
            ExpectInside(window->FindChild(button), button, kButtonMargin);
        rt::GameObject* later = window->FindChild("SendLater");
        ASSERT_NE(later, nullptr);
        later->SetActive(true);
        tw.Step();
        ExpectLabelUnshrunk(later, "the score will be sent later");
        tw->DestroyImmediate(panel);
    }
}

TEST_F(PanelLayoutTest, AchievementBannerKeepsItsTitleOffTheEdges) {
    // The test changes the look outside any input and the change is polled, so the frame
    // that shows it is one nobody asked for.
    veltrane::testlog::ExpectLoggedError("a frame nobody asked for");
    for (Language language : kAllLanguages) {
        SCOPED_TRACE(LanguageName(language));
        LocalizationManager::Instance(tw)->SetLanguage(language);
        tw.Step(2);
        rt::GameObject* panel = Open(screens::AchievementPanelTemplate());
        rt::GameObject* banner = tw->FindByName("NewBanner", true);
        ASSERT_NE(banner, nullptr);
        banner->SetActive(true);
        tw.Step(2);
        ExpectInside(banner, "new achievement banner", kButtonMargin);
        ExpectInside(panel->FindChild("Window")->FindChild("Close"), "close", kButtonMargin);
        tw->DestroyImmediate(panel);
    }
}

TEST_F(PanelLayoutTest, MenuCaptionsKeepTheirSizeAndTheirOwnPlace) {
    tw->LoadScreen("MainMenu");
    tw.Advance(2.5);
    const char* buttons[] = {"Leaderboard", "Rate", "Info", "Achievements", "Statistics", "Invite"};
    for (Language language : kAllLanguages) {
        SCOPED_TRACE(LanguageName(language));
        LocalizationManager::Instance(tw)->SetLanguage(language);
        tw.Step(2);
        std::vector<Box> captions;
        for (const char* name : buttons) {
            rt::GameObject* button = tw->FindByName(name);
            ASSERT_NE(button, nullptr) << name;
            rt::GameObject* caption = button->FindChild("Caption");
            ASSERT_NE(caption, nullptr) << name;
            const Box ink = InkOf(caption);
            ASSERT_FALSE(ink.Empty()) << name;
            // Not shrunk to fit: a line of the caption keeps the height of its type.
            const float typePx = caption->GetComponent<rt::Text>()->size * out.Width() / 1080.0f;
            EXPECT_GE(ink.y1 - ink.y0 + 1, 0.55f * typePx) << name << " " << ink;
            captions.push_back(ink);
        }
        for (size_t a = 0; a < captions.size(); ++a)
            for (size_t b = a + 1; b < captions.size(); ++b) {
                const Box& p = captions[a];
                const Box& q = captions[b];
                const bool apart =
                    p.x1 + kGap <= q.x0 || q.x1 + kGap <= p.x0 || p.y1 + kGap <= q.y0 || q.y1 + kGap <= p.y0;
                EXPECT_TRUE(apart) << buttons[a] << " " << p << " runs into " << buttons[b] << " " << q;
            }
    }
}

TEST_F(PanelLayoutTest, TabsAndPageButtonsKeepTheirTypeSize) {
    tw->LoadScreen("MainMenu");
    tw.Advance(2.5);
    for (Language language : kAllLanguages) {
        SCOPED_TRACE(LanguageName(language));
        LocalizationManager::Instance(tw)->SetLanguage(language);
        tw.Step(2);
        rt::GameObject* stats = Open(screens::StatisticsPanelTemplate());
        for (const char* tab : {"TabEasy", "TabNormal", "TabHard", "TabDaily"})
            ExpectUnshrunk(stats->FindChild("Window")->FindChild(tab), std::string("statistics ") + tab);
        tw->DestroyImmediate(stats);
        rt::GameObject* board = Open(screens::LeaderboardPanelTemplate());
        for (const char* tab : {"TabEasy", "TabNormal", "TabHard", "TabDaily"})
            ExpectUnshrunk(board->FindChild("Window")->FindChild(tab), std::string("leaderboard ") + tab);
        tw->DestroyImmediate(board);
        rt::GameObject* info = Open(screens::InfoPanelTemplate());
        for (const char* button : {"Facebook", "Twitter", "ShareByMail", "Invite"})
            ExpectUnshrunk(info->FindChild("Window")->FindChild(button), std::string("information ") + button);
        tw->DestroyImmediate(info);
    }
}

TEST_F(PanelLayoutTest, RotationCountStaysClearOfItsArrow) {
    rt::GameObject* counter = tw->FindByName("RotationLeftDisplay");
    ASSERT_NE(counter, nullptr);
    rt::GameObject* count = counter->FindChild("Count");
    rt::GameObject* arrow = counter->FindChild("Arrow");
    ASSERT_NE(count, nullptr);
    ASSERT_NE(arrow, nullptr);
    // A fixed angle keeps the result from depending on how far the arrow had been turned.
    arrow->SetLocalRotation(0);
    // The texts cover a single digit, a minus sign and two digits, as a wider text is what could
    // run into the arrow.
    for (const char* shown : {"0", "3", "-1", "-2", "12"}) {
        SCOPED_TRACE(shown);
        count->GetComponent<rt::Text>()->text = shown;
        const Box digits = InkOf(count);
        ASSERT_FALSE(digits.Empty());
        // Drawn alone, then with the arrow: the digits' pixels must not be where the arrow is.
        std::vector<bool> mine(static_cast<size_t>(out.Width() * out.Height()));
        for (int y = 0; y < out.Height(); ++y)
            for (int x = 0; x < out.Width(); ++x) {
                const rt::Color c = out.Pixel(x, y);
                const rt::Color bg = out.colors.background;
                // The threshold is that of InkOf, so these are exactly the pixels that made up the
                // digits' box. They are stored row by row: in a picture 720 wide, pixel (3, 2) is
                // entry 2 * 720 + 3 = 1443.
                mine[static_cast<size_t>(y * out.Width() + x)] =
                    std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) >= 40;
            }
        // Called for its drawing and not for its box: `out` now holds the arrow alone.
        InkOf(arrow);
        int shared = 0;
        // Outside the digits' box no entry of `mine` is set, so only the box is scanned. Pixels
        // are compared instead of boxes because an arrow may curve round the number: the boxes
        // then overlap though no ink does.
        for (int y = digits.y0; y <= digits.y1; ++y)
            for (int x = digits.x0; x <= digits.x1; ++x) {
                const rt::Color c = out.Pixel(x, y);
                const rt::Color bg = out.colors.background;
                const bool arrowInk = std::abs(c.r - bg.r) + std::abs(c.g - bg.g) + std::abs(c.b - bg.b) >= 40;
                shared += arrowInk && mine[static_cast<size_t>(y * out.Width() + x)];
            }
        EXPECT_EQ(shared, 0) << "digits " << digits;
    }
}

// A name with 32 accents stacked on one letter, as another player may write it: drawn in a row
// of the top-players list, it stays inside the row, whether it comes through the row's own
// cleaning or straight as it is.
TEST_F(PanelLayoutTest, AStackOfAccentsStaysInsideItsLeaderboardRow) {
    std::string stacked = "Z";
    for (int i = 0; i < 32; ++i) stacked += "\u0301";  // combining acute accent
    stacked += "oe";
    for (bool raw : {false, true}) {
        SCOPED_TRACE(raw ? "drawn as it is" : "through the row");
        rt::GameObject* row = tw->Instantiate(screens::LeaderboardRowTemplate(800, 90), tw->FindWithTag("Canvas"));
        row->GetComponent<LeaderboardRow>()->SetUp(1, stacked, 120, true);
        rt::GameObject* name = row->FindChild("Name");
        if (raw) name->GetComponent<rt::Text>()->text = stacked;
        tw.Step(2);
        const Box ring = InkOf(row->FindChild("ThatsMe"));
        const Box ink = InkOf(name);
        ASSERT_FALSE(ink.Empty());
        EXPECT_GE(ink.y0, ring.y0 - 4) << "name " << ink << " row " << ring;
        EXPECT_LE(ink.y1, ring.y1 + 4) << "name " << ink << " row " << ring;
        tw->DestroyImmediate(row);
    }
}

}  // namespace
}  // namespace veltrane
