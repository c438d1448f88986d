#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/headless/TestWorld.h"

namespace {

std::vector<std::string> journal;

class Probe : public rt::Component {
public:
    explicit Probe(std::string n) : name(std::move(n)) {}
    std::string name;
    std::function<void(Probe&)> onUpdate;

protected:
    void Awake() override { journal.push_back(name + ".Awake"); }
    void OnEnable() override { journal.push_back(name + ".OnEnable"); }
    void Start() override { journal.push_back(name + ".Start"); }
    // The hook is moved out and cleared before it is called, so it runs for one update only, and a
    // hook that installs a new one does not have it wiped afterwards.
    void Update() override {
        journal.push_back(name + ".Update");
        if (onUpdate) {
            auto fn = std::move(onUpdate);
            onUpdate = nullptr;
            fn(*this);
        }
    }
    void OnDisable() override { journal.push_back(name + ".OnDisable"); }
    void OnDestroy() override { journal.push_back(name + ".OnDestroy"); }
};

class LifecycleTest : public ::testing::Test {
protected:
    // The journal is a namespace variable and outlives each test's world, so entries from an
    // earlier test would otherwise break the exact comparisons.
    void SetUp() override { journal.clear(); }
    rt::TestWorld tw;
};

TEST_F(LifecycleTest, OrderOfCallsAcrossFrames) {
    rt::GameObject* o = tw->CreateObject("o");
    o->AddComponent<Probe>("a");
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    tw.Step();
    tw.Step();
    // Switching off and on between frames gives one OnDisable and one OnEnable at once; Awake and
    // Start are not repeated.
    o->SetActive(false);
    o->SetActive(true);
    tw->Destroy(o);
    EXPECT_EQ(journal.back(), "a.OnEnable") << "Destroy waits for the end of the frame";
    // The object marked for destruction still gets this frame's Update; OnDisable and OnDestroy
    // follow it.
    tw.Step();
    EXPECT_EQ(journal,
              (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update", "a.OnDisable",
                                        "a.OnEnable", "a.Update", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, TemplateBuildWakesAfterTheWholeObjectExists) {
    rt::Template tmpl{"piece", [](rt::GameObject& g) {
                          g.AddComponent<Probe>("p1");
                          g.GetWorld().CreateObject("child", &g)->AddComponent<Probe>("c1");
                          EXPECT_TRUE(journal.empty()) << "nothing wakes during the build";
                      }};
    // Waking then goes component by component, parent before child: p1 gets both Awake and
    // OnEnable before c1 gets its Awake.
    tw->Instantiate(tmpl);
    EXPECT_EQ(journal, (std::vector<std::string>{"p1.Awake", "p1.OnEnable", "c1.Awake", "c1.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    rt::GameObject* o = tw->CreateObject("o");
    auto* a = o->AddComponent<Probe>("a");
    tw.Step();  // a.Start, a.Update
    a->onUpdate = [](Probe& self) { self.GetWorld().CreateObject("n")->AddComponent<Probe>("n"); };
    tw->RequestFrame();  // the change from outside asks for its step, as input would
    journal.clear();
    tw.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Update", "n.Awake", "n.OnEnable"}));
    journal.clear();
    tw.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"n.Start", "a.Update", "n.Update"}));
}

TEST_F(LifecycleTest, InactiveObjectWakesOnFirstActivation) {
    rt::GameObject* o = tw->CreateObject("o");
    o->SetActive(false);
    // A component added to an inactive object records nothing, not even Awake, however many frames
    // pass before activation.
    o->AddComponent<Probe>("a");
    tw.Step();
    EXPECT_TRUE(journal.empty());
    o->SetActive(true);
    tw.Step();
    EXPECT_EQ(journal, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.Update"}));
}

TEST_F(LifecycleTest, DeferredAndImmediateDestruction) {
    rt::GameObject* parent = tw->CreateObject("parent");
    rt::GameObject* deferred = tw->CreateObject("deferred", parent);
    rt::GameObject* immediate = tw->CreateObject("immediate", parent);
    rt::Ref<rt::GameObject> refDeferred(deferred), refImmediate(immediate);
    auto* probe = deferred->AddComponent<Probe>("d");
    rt::Ref<Probe> refProbe(probe);

    // Both ways of destroying run side by side under one parent, so the child count drops from 2
    // to 1 at once and to 0 only after the step.
    tw->Destroy(deferred);
    tw->DestroyImmediate(immediate);
    EXPECT_FALSE(refImmediate) << "immediate destruction reads as none at once";
    EXPECT_EQ(parent->ChildCount(), 1u) << "the deferred one is still a child until the frame ends";
    EXPECT_TRUE(refDeferred);
    tw.Step();
    EXPECT_FALSE(refDeferred);
    EXPECT_FALSE(refProbe) << "components read as none with their object";
    EXPECT_EQ(parent->ChildCount(), 0u);
}

// A late update sees the step as it ends: a tween's last pose and a removal of that same step.
class Mirror : public rt::Component {
public:
    rt::Ref<rt::GameObject> target;
    float seenX = -1;
    bool sawTarget = false;

protected:
    void LateUpdate() override {
        rt::GameObject* t = target.Get();
        sawTarget = t != nullptr;
        if (t) seenX = t->LocalPosition().x;
    }
};

TEST_F(LifecycleTest, LateUpdateSeesTheStepsTweensAndRemovalsAndAsksForNothing) {
    rt::GameObject* target = tw->CreateObject("target");
    auto* mirror = tw->CreateObject("mirror")->AddComponent<Mirror>();
    mirror->target = target;
    tw.Step();
    tw->Tweens().MoveLocalX(target, 50, 0.1f);
    while (tw->NeedsFrame()) {
        tw.Step();
        EXPECT_EQ(mirror->seenX, target->LocalPosition().x) << "at " << tw->Time();
    }
    EXPECT_EQ(mirror->seenX, 50) << "the last pose, in the step that reached it";
    EXPECT_FALSE(tw->NeedsFrame());

    tw->Destroy(target);
    tw.Step();
    EXPECT_FALSE(mirror->sawTarget) << "removed in this step, gone for the late update";
}

}  // namespace
