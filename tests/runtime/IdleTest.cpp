// The world at rest: what needs a frame, the next deadline, and time passing without frames —
// as the main loop sleeps and the simulator skips empty frames.
#include <gtest/gtest.h>

#include <functional>
#include <thread>
#include <utility>
#include <vector>

#include "runtime/Coroutine.h"
#include "runtime/FrameClock.h"
#include "runtime/headless/TestWorld.h"
#include "tests/support/LoggedErrors.h"

namespace {

class Sleeper : public rt::Component {
public:
    std::vector<double> firedAt;
    float firstFrameTime = -1;
    rt::Task WaitThenAnimate(double s) {
        co_await rt::WaitSeconds(s);
        firedAt.push_back(GetWorld().Time());
        GetWorld().Tweens().MoveLocalX(Object(), 100, 0.5f);
    }
    rt::Task NextFrame() { co_await rt::WaitNextFrame(); }
};

struct IdleTest : ::testing::Test {
    rt::TestWorld tw;
    Sleeper* sleeper = tw->CreateObject("s")->AddComponent<Sleeper>();
    void Settle() {
        for (int i = 0; i < 5 && tw->NeedsFrame(); ++i) tw.Step();
    }
};

TEST_F(IdleTest, AtRestNothingNeedsAFrameUntilSomethingIsDue) {
    Settle();
    EXPECT_FALSE(tw->NeedsFrame()) << "a new component starts, then the world rests";
    EXPECT_FALSE(tw->NextDeadline());

    sleeper->StartCoroutine(sleeper->WaitThenAnimate(2.0));
    const double start = tw->Time();
    tw.Step();
    EXPECT_FALSE(tw->NeedsFrame()) << "a wait alone asks for no frames";
    ASSERT_TRUE(tw->NextDeadline());
    EXPECT_NEAR(*tw->NextDeadline(), start + 2.0, 1e-9);

    sleeper->StartCoroutine(sleeper->NextFrame());
    EXPECT_TRUE(tw->NeedsFrame()) << "a step waiting for the next frame";
    Settle();
    tw->RequestFrame();
    EXPECT_TRUE(tw->NeedsFrame());
    tw.Step();
    EXPECT_FALSE(tw->NeedsFrame()) << "a request is served by one frame";
}

// The step after a working one is not run for its own sake: whatever changed announced itself
// or asked, so the world rests as soon as the work is done.
TEST_F(IdleTest, AStepThatDidWorkAsksForNoFurtherStep) {
    Settle();
    tw->Tweens().MoveLocalX(sleeper->Object(), 10, 0.1f);
    while (tw->Tweens().Animating(tw->Time())) tw.Step();
    EXPECT_FALSE(tw->NeedsFrame()) << "a tween that ended in the last step";

    tw->RegisterScreen("Empty", [](rt::World&) {});
    const std::vector<std::pair<const char*, std::function<void()>>> work = {
        {"a component started", [&] { tw->CreateObject("new")->AddComponent<Sleeper>(); }},
        {"an object removed", [&] { tw->Destroy(tw->CreateObject("gone")); }},
        {"a delayed call ran", [&] { sleeper->Invoke([] {}, 0); }},
        {"a screen changed", [&] { tw->LoadScreen("Empty"); }},
    };
    for (const auto& [what, make] : work) {
        make();
        EXPECT_TRUE(tw->NeedsFrame()) << what;
        tw.Step();
        EXPECT_FALSE(tw->NeedsFrame()) << what;
    }
}

TEST_F(IdleTest, AfterASleepTheWaitFiresOnTimeAndItsAnimationStartsFromThere) {
    // The main loop's clock: 2 s asleep, then one plain frame.
    Settle();
    sleeper->StartCoroutine(sleeper->WaitThenAnimate(2.0));
    tw.Step();
    const double due = *tw->NextDeadline();
    rt::FrameClock clock(100.0);
    const double period = 1.0 / 60;
    const double wake = 100.0 + (due - tw->Time()) + 0.004;  // woke a little late, as a timer does
    const auto tick = clock.Next(wake, true, period);
    EXPECT_FLOAT_EQ(tick.step, static_cast<float>(period)) << "the first frame after a sleep is a plain frame";
    tw->Idle(tick.idle);
    tw->Step(tick.step);
    ASSERT_EQ(sleeper->firedAt.size(), 1u);
    EXPECT_NEAR(sleeper->firedAt[0] - (due - 2.0), 2.004, 1e-3) << "fired after the wall time asleep";
    EXPECT_TRUE(tw->NeedsFrame()) << "the animation it started runs on frames";
    EXPECT_LT(sleeper->Object()->LocalPosition().x, 100 * 0.05f) << "no jump: it counts from the due time";

    // A busy loop caps a stalled frame instead.
    const auto stalled = clock.Next(wake + 3.0, false, period);
    EXPECT_DOUBLE_EQ(stalled.idle, 0);
    EXPECT_FLOAT_EQ(stalled.step, static_cast<float>(rt::FrameClock::kMaxFrame));
}

TEST_F(IdleTest, AnimationsNeedFramesAndTheirStartsAndEndsAreDeadlines) {
    Settle();
    auto& seq = tw->Tweens().Sequence(sleeper->Object());
    seq.Insert(1.0f, tw->Tweens().MoveLocalX(sleeper->Object(), 50, 0.5f));
    tw.Advance(0.6);  // past the end the child had before it was placed in the sequence
    Settle();
    EXPECT_FALSE(tw->NeedsFrame()) << "nothing moves before the tween's start";
    ASSERT_TRUE(tw->NextDeadline());
    EXPECT_NEAR(*tw->NextDeadline(), seq.StartTime() + 1.0, 1e-6);
    tw.Advance(seq.StartTime() + 1.2 - tw->Time());
    EXPECT_TRUE(tw->NeedsFrame()) << "between start and end";
    tw->SetAnimationsNeedFrames(false);
    EXPECT_FALSE(tw->NeedsFrame()) << "unless nobody watches";
}

TEST_F(IdleTest, SkippingEmptyFramesEndsOnTheSameClockAndTheSameFrames) {
    // The same program of waits and tweens, stepped frame by frame and skipping.
    auto run = [](bool skip) {
        rt::TestWorld::Options o;
        o.skipEmptyFrames = skip;
        rt::TestWorld w(o);
        auto* s = w->CreateObject("s")->AddComponent<Sleeper>();
        s->StartCoroutine(s->WaitThenAnimate(0.7));
        s->StartCoroutine(s->WaitThenAnimate(3.3));
        w.Advance(5);
        return std::make_tuple(w->Time(), s->firedAt, s->Object()->LocalPosition().x, w.SkippedFrames());
    };
    const auto [timeA, firedA, xA, skippedA] = run(false);
    const auto [timeB, firedB, xB, skippedB] = run(true);
    EXPECT_EQ(timeA, timeB) << "to the last bit";
    EXPECT_EQ(firedA, firedB);
    EXPECT_EQ(xA, xB);
    EXPECT_EQ(skippedA, 0u);
    EXPECT_GT(skippedB, 200u) << "of 300 frames, only those near the waits and the tweens run";
}

// A component that moves by itself now and then without asking for frames would freeze while
// the real loop sleeps; the test world notices the step that changed the picture unasked.
class Blinker : public rt::Component {
public:
    bool asks = false;
    int frames = 0;
    void Update() override {
        if (asks) RequestFrame();
        if (++frames % 10 == 0) Object()->SetLocalPosition({static_cast<float>(frames), 0, 0});
    }
};

TEST_F(IdleTest, AStepNobodyAskedForMustNotChangeThePicture) {
    veltrane::testlog::ExpectLoggedError("a frame nobody asked for");
    for (bool asks : {false, true}) {
        rt::TestWorld w;
        auto* blinker = w->CreateObject("b")->AddComponent<Blinker>();
        blinker->asks = asks;
        w.Step(30);
        EXPECT_EQ(w.StillnessViolations() > 0, !asks) << (asks ? "asking" : "not asking");
    }
}

TEST_F(IdleTest, AWakeFromAnotherThreadAsksForAFrameAndCallsTheHook) {
    Settle();
    std::atomic<int> hooked{0};
    tw->SetWakeHook([&] { ++hooked; });
    std::thread worker([&] { tw->RequestFrameFromAnyThread(); });
    worker.join();
    EXPECT_EQ(hooked.load(), 1);
    EXPECT_TRUE(tw->NeedsFrame());
    tw.Step();
    EXPECT_FALSE(tw->NeedsFrame());
}

}  // namespace
