/*
 * Checks when coroutine waits and delayed calls fire, counted in frames of a simulated clock. A
 * Waiter component records the frame number after each wait, and the tests move time on either by
 * the test world's regular short frames or by one long frame of a chosen length.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/Coroutine.h"
#include "runtime/headless/TestWorld.h"

namespace {

class Waiter : public rt::Component {
public:
    // Frame numbers at which each step happened; shared so a test can read it after the waiter is gone.
    std::shared_ptr<std::vector<uint64_t>> log = std::make_shared<std::vector<uint64_t>>();
    // Bound to the vector that log owns, so log has to be declared first.
    std::vector<uint64_t>& frames = *log;
    rt::Task WaitSecondsThenRecord(double s) {
        co_await rt::WaitSeconds(s);
        frames.push_back(GetWorld().FrameCount());
    }
    rt::Task Chain() {
        co_await rt::WaitSeconds(0.2);
        frames.push_back(GetWorld().FrameCount());
        co_await rt::WaitSeconds(0.1);
        frames.push_back(GetWorld().FrameCount());
    }
    rt::Task EndOfFrameThenNext() {
        co_await rt::WaitEndOfFrame();
        frames.push_back(GetWorld().FrameCount());
        co_await rt::WaitNextFrame();
        frames.push_back(GetWorld().FrameCount());
    }
};

struct TimingTest : ::testing::Test {
    rt::TestWorld tw;
    Waiter* waiter = tw->CreateObject("w")->AddComponent<Waiter>();
};

TEST_F(TimingTest, WaitFiresOnFirstFrameReachingItsTime) {
    waiter->StartCoroutine(waiter->WaitSecondsThenRecord(0.3));
    tw.Step(17);
    EXPECT_TRUE(waiter->frames.empty()) << "17 frames are 0.283 s";
    tw.Step();
    // A regular frame is 1/60 s, so 0.3 s is reached on frame 18.
    EXPECT_EQ(waiter->frames, (std::vector<uint64_t>{18}));
}

TEST_F(TimingTest, ChainedWaitsCountFromTheirDeadlineEvenAcrossLongFrames) {
    waiter->StartCoroutine(waiter->Chain());
    tw->Step(0.25f);  // one long frame past the first deadline
    // At 0.25 only the first deadline, 0.2, has passed; the second is 0.2 + 0.1 = 0.3.
    EXPECT_EQ(waiter->frames.size(), 1u);
    tw->Step(0.05f);  // 0.30: the second wait counted from 0.2, not from 0.25
    EXPECT_EQ(waiter->frames.size(), 2u);
}

TEST_F(TimingTest, EndOfFrameAndNextFrame) {
    tw.Step();
    waiter->StartCoroutine(waiter->EndOfFrameThenNext());
    tw.Step();
    tw.Step();
    // The coroutine starts after frame 1, so the end of the frame comes in frame 2 and the next
    // frame is 3.
    EXPECT_EQ(waiter->frames, (std::vector<uint64_t>{2, 3}));
}

TEST_F(TimingTest, StepsAndDelayedCallsStopWithTheirObject) {
    int calls = 0;
    // A second owner of the vector, so it can still be read once the waiter is destroyed.
    auto log = waiter->log;
    waiter->Invoke([&] { ++calls; }, 0.1f);
    waiter->StartCoroutine(waiter->WaitSecondsThenRecord(0.1));
    tw->Destroy(waiter->Object());
    tw.Advance(0.5);
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(log->empty());
}

TEST_F(TimingTest, DelayedCallsInDueOrder) {
    std::vector<int> order;
    // Queued out of order on purpose: the expected order follows the delays, not the calls to
    // Invoke.
    waiter->Invoke([&] { order.push_back(2); }, 0.25f);
    waiter->Invoke([&] { order.push_back(1); }, 0.2f);
    waiter->Invoke([&] { order.push_back(3); }, 0.3f);
    tw->Step(1.0f);  // one long frame: all three, in time order
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

}  // namespace
