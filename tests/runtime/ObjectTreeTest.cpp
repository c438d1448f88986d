#include <gtest/gtest.h>

#include <functional>

#include "runtime/BoxCollider2D.h"
#include "runtime/SingleInstance.h"
#include "runtime/headless/TestWorld.h"

namespace {

class Manager : public rt::Component {
public:
    // Static, so it outlives the worlds; being a Ref, it reads as none once its target is
    // destroyed, which lets a later Manager register.
    static rt::Ref<Manager> instance;
    int id = 0;

protected:
    void Awake() override { rt::RegisterSingleInstance(instance, this); }
};
rt::Ref<Manager> Manager::instance;

TEST(SingleInstance, FirstRegistersLaterOnesGoAndADestroyedOneCountsAsNone) {
    rt::TestWorld tw;
    auto* first = tw->CreateObject("m1")->AddComponent<Manager>();
    first->id = 1;
    rt::GameObject* second = tw->CreateObject("m2");
    // Taken before the component is added, because the raw pointer must not be used once the step
    // has removed the object.
    rt::Ref<rt::GameObject> secondRef(second);
    // Writing 2 here must leave the registered instance at 1, which shows that the later component
    // did not take over the slot.
    second->AddComponent<Manager>()->id = 2;
    EXPECT_EQ(Manager::instance->id, 1);
    tw.Step();
    EXPECT_FALSE(secondRef) << "the later one destroyed its own object";

    tw->Destroy(first->Object());
    tw.Step();
    EXPECT_FALSE(Manager::instance) << "a destroyed instance reads as none";
    auto* third = tw->CreateObject("m3")->AddComponent<Manager>();
    third->id = 3;
    EXPECT_EQ(Manager::instance->id, 3);
}

TEST(ObjectTree, FindSiblingsAndActivation) {
    rt::TestWorld tw;
    rt::GameObject* root = tw->CreateObject("root");
    rt::GameObject* a = tw->CreateObject("a", root);
    rt::GameObject* b = tw->CreateObject("b", root);
    b->SetTag("GamePanel");
    EXPECT_EQ(tw->FindWithTag("GamePanel"), b);
    EXPECT_EQ(a->SiblingIndex(), 0);
    a->SetAsLastSibling();
    EXPECT_EQ(a->SiblingIndex(), 1);
    // Switching off the root leaves the child's own flag set; only its state in the hierarchy
    // changes, and the tag search goes by that unless inactive objects are asked for.
    root->SetActive(false);
    EXPECT_FALSE(b->ActiveInHierarchy());
    EXPECT_TRUE(b->ActiveSelf());
    EXPECT_EQ(tw->FindWithTag("GamePanel"), nullptr) << "inactive objects are not found";
    EXPECT_EQ(tw->FindWithTag("GamePanel", true), b);
}

// An object kept on top stays over siblings added or moved last after it, however they come.
TEST(ObjectTree, AnObjectKeptOnTopStaysOverWhatComesAfterIt) {
    rt::TestWorld tw;
    rt::GameObject* canvas = tw->CreateObject("canvas");
    rt::GameObject* other = tw->CreateObject("other");
    rt::GameObject* board = tw->CreateObject("board", canvas);
    rt::GameObject* notice = tw->CreateObject("notice", canvas);
    rt::GameObject* old = tw->CreateObject("old", canvas);
    old->SetKeptOnTop(true);
    notice->SetKeptOnTop(true);  // over the older one
    const auto names = [&] {
        std::string s;
        for (rt::GameObject* c : canvas->Children()) s += c->Name() + " ";
        return s;
    };
    EXPECT_EQ(names(), "board old notice ");

    tw->CreateObject("panel", canvas);
    tw->CreateObject("moved", other)->SetParent(canvas);
    board->SetAsLastSibling();
    EXPECT_EQ(names(), "panel moved board old notice ");
    board->SetSiblingIndex(99);
    EXPECT_EQ(names(), "panel moved board old notice ") << "no index puts a plain sibling over them";
    old->SetAsLastSibling();
    EXPECT_EQ(names(), "panel moved board notice old ");
    notice->SetKeptOnTop(false);
    tw->CreateObject("last", canvas);
    EXPECT_EQ(names(), "panel moved board notice last old ");
}

TEST(ObjectTree, ReparentingKeepsOrResetsTheWorldPlacement) {
    rt::TestWorld tw;
    rt::GameObject* p = tw->CreateObject("p");
    p->SetLocalPosition({100, 200, 0});
    p->SetLocalScale(2.0f);
    p->SetLocalRotation(90);
    rt::GameObject* c = tw->CreateObject("c", p);
    c->SetLocalPosition({10, 0, 0});
    // The parent scales 10 to 20 and its quarter turn points that along y, so the child lands at
    // (100, 200 + 20).
    const rt::Vec3 world = c->WorldPosition();
    EXPECT_NEAR(world.x, 100, 1e-3);
    EXPECT_NEAR(world.y, 220, 1e-3);

    rt::GameObject* q = tw->CreateObject("q");
    q->SetLocalPosition({-50, 0, 0});
    // Keeping the world placement moves the difference into local values: under q at x = -50,
    // local x becomes 100 + 50 = 150, and the old parent's scale of 2 and turn of 90 become the
    // child's own.
    c->SetParent(q, true);
    EXPECT_NEAR(c->WorldPosition().x, 100, 1e-3);
    EXPECT_NEAR(c->WorldPosition().y, 220, 1e-3);
    EXPECT_NEAR(c->LocalScale().x, 2, 1e-4);
    EXPECT_NEAR(c->LocalRotation(), 90, 1e-3);

    // Without keeping the placement, the 150 worked out under q is carried over unchanged, so the
    // object moves on screen instead.
    c->SetParent(p, false);
    EXPECT_NEAR(c->LocalPosition().x, 150, 1e-3) << "local values kept as they were";
    c->SetWorldPosition({0, 0, 0});
    EXPECT_NEAR(c->WorldPosition().x, 0, 1e-3);
    EXPECT_NEAR(c->WorldPosition().y, 0, 1e-3);
}

TEST(Physics, OverlapOnLayerNearestTheBoxCentre) {
    rt::TestWorld tw;
    auto cell = [&](const char* name, float x, int layer) {
        rt::GameObject* o = tw->CreateObject(name);
        o->SetLocalPosition({x, 0, 0});
        return o->AddComponent<rt::BoxCollider2D>(rt::Vec2{80, 80}, layer);
    };
    auto* left = cell("left", 0, 8);
    auto* right = cell("right", 84, 8);
    auto* piece = cell("piece", 0, 9);
    // The area reaches both boxes, since right starts at 84 - 40 = 44. Its centre, x = 40, is 40
    // from left and 44 from right.
    EXPECT_EQ(tw->OverlapArea({-10, -50}, {90, 50}, 8), left) << "centre 40 is nearer 0 than 84";
    // Left, which ends at 40, still overlaps this area from 34, but the centre is now exactly on
    // right.
    EXPECT_EQ(tw->OverlapArea({34, -50}, {134, 50}, 8), right);
    // Left lies at the same place as the piece, so only the layer separates them.
    EXPECT_EQ(tw->OverlapArea({-50, -50}, {50, 50}, 9), piece);
    piece->SetEnabled(false);
    EXPECT_EQ(tw->OverlapArea({-50, -50}, {50, 50}, 9), nullptr);
    EXPECT_EQ(tw->OverlapArea({500, 500}, {600, 600}, 8), nullptr);
}

}  // namespace

namespace {

TEST(ObjectTreeDeathTest, RestructuringDuringAWalkThatForbidsItAsserts) {
    rt::TestWorld tw;
    rt::GameObject* a = tw->CreateObject("a");
    rt::GameObject* b = tw->CreateObject("b");
    // The change is made at the first object visited and not again, so the walk that is allowed to
    // finish applies it once.
    const auto walkAnd = [&](const std::function<void()>& change) {
        bool once = false;
        tw->ForEachObject([&](rt::GameObject*) {
            if (!once) change();
            once = true;
        });
    };
    // In debug builds the statement dies in a child process, so this world stays as it was for the
    // next line; in builds with NDEBUG it simply runs here and no death is expected.
    EXPECT_DEBUG_DEATH(walkAnd([&] { tw->CreateObject("c"); }), "restructured during a walk");
    EXPECT_DEBUG_DEATH(walkAnd([&] { b->SetParent(a); }), "restructured during a walk");
    EXPECT_DEBUG_DEATH(walkAnd([&] { a->SetSiblingIndex(1); }), "restructured during a walk");
    // Changing an object's state is what a walk may do.
    walkAnd([&] { a->SetActive(false); });
    EXPECT_FALSE(a->ActiveInHierarchy());
}

}  // namespace

namespace {

TEST(WorldLocal, EachWorldHasItsOwnInstanceMadeOnFirstUse) {
    struct Options {
        int loadMs = 500;
    };
    rt::World first, second;
    // The instance is found by world and type, and comes default-constructed on first use, so the
    // 100 written here cannot show up in the second world.
    first.Local<Options>().loadMs = 100;
    EXPECT_EQ(first.Local<Options>().loadMs, 100) << "the same instance on every call";
    EXPECT_EQ(second.Local<Options>().loadMs, 500) << "another world starts from the defaults";
}

}  // namespace
