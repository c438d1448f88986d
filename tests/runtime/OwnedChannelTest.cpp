// A channel only its owner raises: followers hold the subscribe-only face, and a follower that
// was destroyed while its handle still lives is never called back.
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "runtime/OwnedChannel.h"
#include "runtime/headless/TestWorld.h"

namespace {

struct Follower : rt::Component {
    std::vector<int> seen;
    rt::Subscription sub;
};

// The face has no way to raise: raising is the owner's alone.
template <class Face>
concept CanRaise = requires(Face& f) {
    f.Raise(1);
};
static_assert(!CanRaise<rt::ChannelFace<int>>);
static_assert(!std::is_copy_constructible_v<rt::ChannelFace<int>>);

TEST(OwnedChannel, FollowersHearTheOwnerUntilTheyOrTheirHandlesGo) {
    rt::TestWorld tw;
    rt::OwnedChannel<int> owner;
    auto* kept = tw->CreateObject("Kept")->AddComponent<Follower>();
    auto* gone = tw->CreateObject("Gone")->AddComponent<Follower>();
    kept->sub = owner.Face().Follow(kept, [kept](int v) { kept->seen.push_back(v); });
    gone->sub = owner.Face().Follow(gone, [gone](int v) { gone->seen.push_back(v); });
    owner.Raise(1);

    // Destroyed at once, but the component (and its handle) may outlive the call: it must not
    // be called on an object that is no more.
    rt::Subscription stillHeld = std::move(gone->sub);
    tw->DestroyImmediate(gone->Object());
    owner.Raise(2);
    EXPECT_EQ(kept->seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(owner.Face().ListenerCount(), 2u) << "the dead follower's handle is still held";

    kept->sub.Reset();
    owner.Raise(3);
    EXPECT_EQ(kept->seen, (std::vector<int>{1, 2}));
}

}  // namespace
