/*
 * Simulated presses, moves and releases go into a test world, and the tests check which handler
 * hears of them and in what order. The hit test picks an object with a picture, and the event then
 * reaches a handler on that object or on a parent; handlers record the calls as words in a list.
 * Several tests change the scene between or during gestures by disabling, destroying or covering
 * objects, to check that events stop or go elsewhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"

namespace {

class DragProbe : public rt::Component, public rt::IDragHandler, public rt::ITapHandler {
public:
    std::vector<std::string> seen;
    void OnBeginDrag(const rt::PointerEvent&) override { seen.push_back("begin"); }
    // Repeated drag calls are folded into one entry, so the expected lists do not depend on how
    // many moves a simulated drag is split into.
    void OnDrag(const rt::PointerEvent&) override {
        if (seen.empty() || seen.back() != "drag") seen.push_back("drag");
    }
    void OnEndDrag(const rt::PointerEvent&) override { seen.push_back("end"); }
    void OnCancelDrag(const rt::PointerEvent&) override { seen.push_back("cancel"); }
    void OnTap(const rt::PointerEvent&) override { seen.push_back("tap"); }
};

// The members build the scene in declaration order, and probe and cell both use deck, so deck has
// to stay above them.
struct PointerTest : ::testing::Test {
    rt::TestWorld tw;
    rt::GameObject* deck = tw->CreateObject("deck");
    DragProbe* probe = deck->AddComponent<DragProbe>();
    rt::GameObject* cell = tw->CreateObject("cell", deck);  // the picture is on the child
    void SetUp() override {
        cell->SetSize({60, 60});
        cell->AddComponent<rt::Image>();
    }
};

TEST_F(PointerTest, DragAndTapReachTheHandlerOnTheParent) {
    tw.Drag({0, 0}, {200, 100});
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"begin", "drag", "end"}));
    probe->seen.clear();
    tw.Tap({10, 10});
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"tap"}));
    // A cancelled gesture ends with cancel in place of end; the move of 100 first turns the press
    // into a drag, since there must be one to cancel.
    tw.Press({0, 0});
    tw.Move({100, 0});
    tw.Cancel();
    EXPECT_EQ(probe->seen.back(), "cancel");
}

TEST_F(PointerTest, SwitchedOffHandlerAndTransparentObjectsGetNothing) {
    probe->SetEnabled(false);
    tw.Tap({0, 0});
    tw.Drag({0, 0}, {100, 0});
    EXPECT_TRUE(probe->seen.empty());
    probe->SetEnabled(true);
    // The flag is set on the parent, yet it also takes the child's picture out of the hit test, so
    // the point finds nothing at all.
    deck->blocksPointer = false;
    tw.Tap({0, 0});
    EXPECT_TRUE(probe->seen.empty());
    EXPECT_EQ(tw->Pointer().HitTest({0, 0}), nullptr);
}

TEST_F(PointerTest, AGestureWhoseOwnerIsSwitchedOffOrDestroyedGetsOneCancelAndEnds) {
    // Records into a list that outlives the handler, so a destroyed one can be checked too.
    struct Recorder : rt::Component, rt::IDragHandler {
        std::vector<std::string>* out = nullptr;
        void OnBeginDrag(const rt::PointerEvent&) override { out->push_back("begin"); }
        void OnDrag(const rt::PointerEvent&) override { out->push_back("drag"); }
        void OnEndDrag(const rt::PointerEvent&) override { out->push_back("end"); }
        void OnCancelDrag(const rt::PointerEvent&) override { out->push_back("cancel"); }
    };
    enum class Ends { SwitchedOff, Destroyed, DestroyedAtFrameEnd };
    for (Ends how : {Ends::SwitchedOff, Ends::Destroyed, Ends::DestroyedAtFrameEnd}) {
        SCOPED_TRACE(static_cast<int>(how));
        // Declared before the handler is given its address and alive for the whole round, so a
        // cancel sent while the owner is being destroyed still has a list to go to.
        std::vector<std::string> seen;
        rt::GameObject* owner = tw->CreateObject("owner");
        const rt::Ref<rt::GameObject> keep(owner);
        auto* handler = owner->AddComponent<Recorder>();
        handler->out = &seen;
        rt::GameObject* face = tw->CreateObject("face", owner);
        face->SetSize({60, 60});
        // Placed at 300 to stay clear of the fixture's cell, which covers only -30 to 30 around
        // the origin.
        face->SetLocalPosition({300, 0, 0});
        face->AddComponent<rt::Image>();
        tw.Press({300, 0});
        // One move of 40 is enough to start the drag and also delivers the single drag entry; this
        // recorder does not fold repeats, so the final comparison counts them.
        tw.Move({340, 0});
        ASSERT_TRUE(tw->Pointer().Dragging());
        if (how == Ends::SwitchedOff)
            handler->SetEnabled(false);
        else if (how == Ends::Destroyed)
            tw->DestroyImmediate(owner);
        else
            tw->Destroy(owner);
        // Needed for the deferred case, where the owner lives until the frame ends; in all three
        // cases the gesture must be over after it.
        tw.Step();
        EXPECT_FALSE(tw->Pointer().Pressed()) << "the gesture has ended";
        // The finger goes on moving and lifts, but the ended gesture must add neither a drag nor
        // an end after the one cancel.
        tw.Move({380, 0});
        tw.Release({380, 0});
        EXPECT_EQ(seen, (std::vector<std::string>{"begin", "drag", "cancel"}));
        // Only the switched-off owner is still there. It is removed so that its picture does not
        // lie under the next round's press, and before the list it points to goes out of scope.
        if (rt::GameObject* o = keep.Get()) tw->DestroyImmediate(o);
    }
}

// The cover is created after the deck and spans the origin. Its button takes the tap and nothing
// passes through to the deck below; once the cover is inactive, the same tap reaches the deck
// again.
TEST_F(PointerTest, TopmostObjectWins) {
    rt::GameObject* cover = tw->CreateObject("cover");
    cover->SetSize({500, 500});
    cover->AddComponent<rt::Image>();
    int clicks = 0;
    cover->AddComponent<rt::Button>()->onClick.AddListener([&] { ++clicks; });
    tw.Tap({0, 0});
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(probe->seen.empty());
    cover->SetActive(false);
    tw.Tap({0, 0});
    EXPECT_EQ(probe->seen, (std::vector<std::string>{"tap"}));
}

}  // namespace
