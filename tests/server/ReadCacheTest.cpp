// Requests that miss one kept answer at once wait for the request reading it, but only while no
// change on its path could have overtaken that read.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "server/service/ReadCache.h"

namespace vs {
namespace {

HttpResponse Body(const std::string& text) {
    HttpResponse r;
    r.body = text;
    return r;
}

TreeChange At(const std::string& path) {
    TreeChange c;
    c.paths = {path};
    return c;
}

void WaitUntilWaiting(const ReadCache::Flight& flight) {
    for (int i = 0; i < 5000 && flight.waiting == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(flight.waiting, 1);
}

TEST(ReadCacheTest, MissesWaitForTheReadUnderWayAndGetItsAnswer) {
    ReadCache cache;
    const std::uint64_t ticket = cache.Ticket();
    std::shared_ptr<ReadCache::Flight> lead;
    ASSERT_FALSE(cache.Join("top", "/board", ticket, lead));
    ASSERT_TRUE(lead);

    // A write elsewhere cannot change the answer: the second request still waits for it.
    cache.Retire(At("/users/u1"));
    std::atomic<bool> returned{false};
    auto follower = std::async(std::launch::async, [&] {
        std::shared_ptr<ReadCache::Flight> own;
        auto answer = cache.Join("top", "/board", cache.Ticket(), own);
        returned = true;
        EXPECT_FALSE(own) << "a request that waited leads nothing";
        return answer;
    });
    WaitUntilWaiting(*lead);
    EXPECT_FALSE(returned) << "the second request reads for itself instead of waiting";
    const HttpResponse answer = Body("[1,2,3]");
    cache.Land(lead, &answer);
    auto shared = follower.get();
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->body, "[1,2,3]");
}

TEST(ReadCacheTest, AChangeOnThePathOrAFailedReadLetsEachRequestReadForItself) {
    ReadCache cache;
    std::shared_ptr<ReadCache::Flight> first;
    ASSERT_FALSE(cache.Join("top", "/board", cache.Ticket(), first));

    // The read under way may have begun before this entry was written: it cannot serve a
    // request that must see the entry, which leads a read of its own at once.
    cache.Retire(At("/board/u1"));
    std::shared_ptr<ReadCache::Flight> second;
    EXPECT_FALSE(cache.Join("top", "/board", cache.Ticket(), second));
    ASSERT_TRUE(second);
    EXPECT_NE(first, second);
    cache.Land(first, nullptr);  // the older read landing does not end the newer one

    auto waiting = std::async(std::launch::async, [&] {
        std::shared_ptr<ReadCache::Flight> own;
        auto answer = cache.Join("top", "/board", cache.Ticket(), own);
        return std::make_pair(answer.has_value(), static_cast<bool>(own));
    });
    WaitUntilWaiting(*second);
    cache.Land(second, nullptr);  // it failed (a database error): the waiting request is let go
    EXPECT_EQ(waiting.get(), std::make_pair(false, false));

    std::shared_ptr<ReadCache::Flight> next;
    EXPECT_FALSE(cache.Join("top", "/board", cache.Ticket(), next));
    EXPECT_TRUE(next) << "a landed read is no longer joined";
    cache.Land(next, nullptr);
}

}  // namespace
}  // namespace vs
