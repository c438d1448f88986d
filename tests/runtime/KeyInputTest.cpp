// The key channel: the newest listener is asked first, the first that takes a press ends its
// trip, a handle that dies stops its listener (also during a press, and after the world).
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "runtime/KeyInput.h"
#include "runtime/headless/TestWorld.h"

namespace {

TEST(KeyInput, NewestListenerFirstAndATakerEndsThePress) {
    rt::TestWorld tw;
    rt::KeyInput& keys = rt::KeyInput::Of(tw.world());
    std::vector<int> asked;
    rt::Subscription older = keys.Listen([&](const rt::KeyPress&) {
        asked.push_back(1);
        return true;
    });
    std::optional<rt::Subscription> newer;
    newer = keys.Listen([&](const rt::KeyPress& p) {
        asked.push_back(2);
        return p.key == rt::Key::Tab;
    });
    EXPECT_TRUE(keys.Press({rt::Key::Tab}));
    EXPECT_TRUE(keys.Press({rt::Key::Escape}));
    EXPECT_EQ(asked, (std::vector<int>{2, 2, 1}));

    newer.reset();
    asked.clear();
    EXPECT_TRUE(keys.Press({rt::Key::Tab}));
    EXPECT_EQ(asked, (std::vector<int>{1}));
    EXPECT_EQ(keys.Serial(), 3u);

    // A listener that drops the older one during a press: the older is not asked any more.
    rt::Subscription dropper = keys.Listen([&](const rt::KeyPress&) {
        older.Reset();
        return false;
    });
    asked.clear();
    EXPECT_FALSE(keys.Press({rt::Key::Enter})) << "nobody took it";
    EXPECT_TRUE(asked.empty());
}

TEST(KeyInput, HandleOutlivingTheWorldIsHarmless) {
    rt::Subscription kept;
    {
        rt::TestWorld tw;
        kept = rt::KeyInput::Of(tw.world()).Listen([](const rt::KeyPress&) { return true; });
    }
    kept.Reset();
}

}  // namespace
