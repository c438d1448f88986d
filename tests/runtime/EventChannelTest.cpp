/*
 * Pins down the rules of the event channel: listeners run in the order they were added, the list
 * may change during a raise, and a subscription ends with its owner. Listeners leave marks in a
 * vector, so one comparison shows who ran and in what order.
 */
#include <gtest/gtest.h>

#include <vector>

#include "runtime/EventChannel.h"

namespace {

TEST(EventChannel, ListenersRunInSubscriptionOrder) {
    rt::EventChannel<int> ch;
    std::vector<int> seen;
    // The last digit tells the listeners apart: 4 becomes 41 here and 42 in the next one.
    ch.AddListener([&](int v) { seen.push_back(v * 10 + 1); });
    ch.AddListener([&](int v) { seen.push_back(v * 10 + 2); });
    ch.Invoke(4);
    EXPECT_EQ(seen, (std::vector<int>{41, 42}));
}

TEST(EventChannel, UnsubscribingAndSubscribingDuringARaise) {
    rt::EventChannel<> ch;
    std::vector<char> seen;
    rt::EventChannel<>::Id second = 0;
    ch.AddListener([&] {
        seen.push_back('a');
        ch.RemoveListener(second);  // removes a later listener
        ch.AddListener([&] { seen.push_back('n'); });
    });
    second = ch.AddListener([&] { seen.push_back('b'); });
    rt::EventChannel<>::Id self = 0;
    self = ch.AddListener([&] {
        seen.push_back('c');
        ch.RemoveListener(self);  // removes itself
    });
    ch.Invoke();
    EXPECT_EQ(seen, (std::vector<char>{'a', 'c'}));
    seen.clear();
    // 'a' adds yet another listener in this raise, but only the one from the first raise runs.
    ch.Invoke();
    EXPECT_EQ(seen, (std::vector<char>{'a', 'n'})) << "the listener added by this raise waits for the next";
}

TEST(EventChannel, SubscriptionUnsubscribesWhenItDiesAndOutlivesTheChannel) {
    std::vector<int> seen;
    rt::Subscription outlives;
    {
        rt::EventChannel<int> ch;
        {
            rt::Subscription s = ch.Subscribe([&](int v) { seen.push_back(v); });
            ch.Invoke(1);
        }
        ch.Invoke(2);
        outlives = ch.Subscribe([&](int v) { seen.push_back(v); });
    }
    outlives.Reset();  // the channel is gone: nothing happens
    EXPECT_EQ(seen, (std::vector<int>{1}));
}

}  // namespace
