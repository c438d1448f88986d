// The game screen in the window's shape: a portrait window keeps every object exactly where it
// was authored, a landscape one puts the board beside the decks, large and clear of everything
// else, and a resize between the two re-lays the screen out while pointer and keyboard play on.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>

#include "app/screens/GamePanels.h"
#include "app/screens/Screens.h"
#include "core/board/Base.h"
#include "core/board/BoardQuery.h"
#include "core/deck/Deck.h"
#include "core/deck/DeckLayout.h"
#include "core/deck/DragScript.h"
#include "core/deck/KeyboardPlacement.h"
#include "core/flow/GameController.h"
#include "core/screen/ShapeLayout.h"
#include "presentation/panels/SettingsWiring.h"
#include "runtime/ScreenShape.h"
#include "runtime/headless/TestWorld.h"
#include "tests/app/WorldBox.h"

namespace veltrane {
namespace {

using testing::Box;
using testing::WorldBox;

struct LandscapeLayoutTest : ::testing::Test {
    rt::TestWorld tw;

    void SetUp() override {
        rt::World& world = tw.world();
        world.Device().language = "en_GB.UTF-8";
        screens::InstallGameContent(world);
        world.RegisterScreen("Blank", [](rt::World&) {});
        world.LoadScreenNow("Blank");
        CreateSettingsManagers(world);
        tw.Step(2);
        Resize(540, 960);
        tw->LoadScreen("Game");
        tw.Advance(2.5);
    }
    void Resize(int w, int h) {
        tw.Platform().width = w;
        tw.Platform().height = h;
        rt::ScreenShape::Of(tw.world()).Set(w, h);
        tw.Step();
    }
    rt::GameObject* Find(const char* name) {
        rt::GameObject* o = tw->FindByName(name);
        EXPECT_NE(o, nullptr) << name;
        return o;
    }
    GameController& Game() { return *tw->FindWithTag("GameController")->GetComponent<GameController>(); }
    Base& Board() { return *Game().MyBase(); }
    DragScript& Drag(int i) { return *KeyboardPlacement::Instance(tw)->decks[static_cast<size_t>(i)]; }
    int Pieces() {
        int n = 0;
        for (int x = 0; x < Board().size; ++x)
            for (int y = 0; y < Board().size; ++y) n += Board().GetGamePiece(x, y) ? 1 : 0;
        return n;
    }
    bool Settle() {
        return tw.StepUntil([&] { return Game().GetDropState() == DropState::CanDrag; }, 10);
    }
    /// Every object's own placement, by its path: what a layout may change.
    std::map<std::string, std::tuple<float, float, float, float, float, float>> Placements() {
        std::map<std::string, std::tuple<float, float, float, float, float, float>> out;
        tw->ForEachObject([&](rt::GameObject* o) {
            std::string path = o->Name();
            for (rt::GameObject* p = o->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
            const rt::Vec3 at = o->LocalPosition();
            out[path + "#" + std::to_string(out.size())] = {at.x,        at.y,        o->LocalScale().x,
                                                            o->Size().x, o->Size().y, o->LocalRotation()};
        });
        return out;
    }
    /// Drags deck i's piece with the pointer onto the first place it fits, scanning from the
    /// corner (x, y) of the board.
    void PointerDrop(int i, bool fromBottomLeft) {
        const auto offsets = DeckLayout::BoardOffsets(DeckOf(i).pieceType, Drag(i).rotationState);
        const int n = Board().size;
        XY anchor(-1, -1);
        for (int k = 0; k < n * n && anchor.posx < 0; ++k) {
            const XY a(k % n, fromBottomLeft ? n - 1 - k / n : k / n);
            if (BoardQuery::Fits(Board(), offsets, a)) anchor = a;
        }
        ASSERT_GE(anchor.posx, 0) << "no room";
        rt::GameObject* deck = Drag(i).Object();
        const rt::Vec3 from = deck->WorldPosition();
        const rt::Vec2 pointer{from.x + 30, from.y + 30};
        tw.Press({from.x, from.y});
        tw.Move({from.x + 15, from.y + 15});  // past the threshold: the piece is lifted
        tw.Move(pointer);
        // The piece's first cell is where the shape's offsets count from.
        const rt::Vec3 first = deck->Child(0)->WorldPosition();
        const rt::Vec3 cell = Board().Cell(anchor.posx, anchor.posy)->WorldPosition();
        const rt::Vec2 to{cell.x - (first.x - pointer.x), cell.y - (first.y - pointer.y)};
        tw.Move(to);
        tw.Release(to);
    }
    Deck& DeckOf(int i) { return *Drag(i).Object()->GetComponent<Deck>(); }
};

TEST_F(LandscapeLayoutTest, ALandscapeWindowPutsALargeBoardBesideEverythingElseAndPortraitGetsBackEveryPlace) {
    const auto portrait = Placements();
    Resize(720, 1280);  // another portrait window changes nothing
    EXPECT_EQ(Placements(), portrait);

    for (const auto& [w, h] : {std::pair{1280, 800}, std::pair{1920, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        Resize(w, h);
        ASSERT_TRUE(ShapeLayout::Of(*tw->FindWithTag("Canvas"))->Landscape());
        const Box board = WorldBox(Board().Object());
        const Box frame = WorldBox(Find("BoardFrame"));
        // The surface is 1920 units high, whatever the window: the board fills most of it.
        EXPECT_GE(board.Height(), 0.65f * 1920) << board;
        const Box surface{1536 - 1920.0f * w / h / 2, 0, 1536 + 1920.0f * w / h / 2, 1920};
        for (const char* name : {"Home", "Difficulty", "Logo", "Score", "BestScore", "DeckSlot0", "DeckSlot1",
                                 "DeckSlot2", "Achievements", "Restart", "Settings", "RotationLeftDisplay"}) {
            rt::GameObject* o = Find(name);
            if (!o) continue;
            const Box b = WorldBox(o);
            EXPECT_FALSE(b.Overlaps(frame)) << name << " " << b << " over the board " << frame;
            EXPECT_TRUE(b.Inside(surface)) << name << " " << b << " outside " << surface;
            if (std::string(name).rfind("DeckSlot", 0) == 0) {
                EXPECT_GT(b.x0, frame.x1) << "the decks beside the board";
            }
        }
        EXPECT_TRUE(frame.Inside(surface));
        // A language read from the right puts the board on the other side, the decks in their order.
        tw->SetMirroredLayout(true);
        tw.Step();
        const Box mirrored = WorldBox(Find("BoardFrame"));
        EXPECT_GT(mirrored.x0, WorldBox(Find("DeckSlot2")).x1);
        EXPECT_LT(WorldBox(Find("DeckSlot0")).x0, WorldBox(Find("DeckSlot1")).x0);
        EXPECT_FALSE(WorldBox(Find("Score")).Overlaps(mirrored));
        tw->SetMirroredLayout(false);
        tw.Step();
    }
    Resize(540, 960);
    EXPECT_EQ(Placements(), portrait);
}

TEST_F(LandscapeLayoutTest, TheSharedPictureCoversTheControlsBesideTheBoardNotTheBoard) {
    Resize(1920, 1080);
    rt::GameObject* card = tw->Instantiate(screens::ShareCardTemplate(), tw->FindWithTag("Canvas"));
    ASSERT_NE(card, nullptr);
    const Box frame = WorldBox(Find("BoardFrame"));
    const Box top = WorldBox(card->FindChild("Top")), bottom = WorldBox(card->FindChild("Bottom"));
    EXPECT_FALSE(top.Overlaps(frame)) << top << " over the board " << frame;
    EXPECT_FALSE(bottom.Overlaps(frame)) << bottom << " over the board " << frame;
    for (const char* control : {"Home", "RotationLeftDisplay", "DeckSlot0", "DeckSlot2", "Achievements", "Settings"}) {
        rt::GameObject* o = Find(control);
        if (!o) continue;
        const Box b = WorldBox(o);
        EXPECT_TRUE(b.Inside(top) || b.Inside(bottom)) << control << " " << b << " shows in the picture";
    }
    EXPECT_TRUE(WorldBox(card->FindChild("Caption")).Inside(bottom));
}

TEST_F(LandscapeLayoutTest, PointerAndKeyboardPlayOnThroughResizes) {
    Resize(1280, 800);
    PointerDrop(0, false);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Drag(0).Object()->ChildCount(), 0u) << "a piece dragged in landscape lands";

    Resize(540, 960);  // mid-game, back to portrait: the keyboard lifts the next one
    KeyboardPlacement& keys = *KeyboardPlacement::Instance(tw);
    ASSERT_TRUE(keys.Lift(1));
    keys.MoveCursor(Board().size, Board().size);
    Resize(1920, 1080);  // and the window turns while the piece is held over the board
    ASSERT_TRUE(keys.Place());
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Drag(1).Object()->ChildCount(), 0u) << "the keyboard's piece lands where its cursor was";

    PointerDrop(2, true);
    ASSERT_TRUE(Settle());
    EXPECT_GT(Drag(0).Object()->ChildCount(), 0u) << "the third piece placed, the decks dealt again";
    EXPECT_EQ(tw.StillnessViolations(), 0);
}

}  // namespace
}  // namespace veltrane
