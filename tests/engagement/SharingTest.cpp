// What each share and contact button hands over: the exact addresses opened, the texts and
// files given to the share sheet, and the analytics events counted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engagement/sharing/InfoPage.h"
#include "engagement/sharing/SendInvitationButton.h"
#include "engagement/sharing/ShareDailyButton.h"
#include "engagement/sharing/SupportButton.h"
#include "presentation/gameover/GameOverManager.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"
#include "tests/engagement/EngagementTestSupport.h"
#include "tests/support/LoggedErrors.h"

namespace veltrane {
namespace {

using Strings = std::vector<std::string>;

// Joins the gtest fixture with the simulated world, which supplies tw, SignIn, Opened and Events.
// The event log grows for the whole of a test, so a check compares either the full log or the part
// added since a remembered size.
class SharingTest : public ::testing::Test, public testing::EngagementWorld {
protected:
    // Builds the page in code under the object tagged Canvas. The links all differ, so an address
    // put together from the wrong one shows up in the comparison.
    InfoPage* Page() {
        rt::GameObject* o = tw->CreateObject("InfoPanel", tw->FindWithTag("Canvas"));
        InfoPage* page = o->AddComponent<InfoPage>();
        page->links.invitationLink = "https://veltrane.test/get";
        page->links.supportEmail = "help@veltrane.test";
        page->links.privacyPolicy = "https://veltrane.test/privacy";
        page->links.facebookUrl = "https://fb.test/dialog/feed";
        page->links.facebookAppId = "42";
        page->links.facebookRedirect = "https://fb.test/";
        page->links.twitterAddress = "https://tw.test/intent/tweet";
        return page;
    }
};

TEST_F(SharingTest, InfoPageButtonsOpenTheirExactAddresses) {
    struct Case {
        const char* name;
        // A pointer to member lets one loop drive handlers that differ only in name, address and
        // events.
        void (InfoPage::*action)();
        std::string url;
        Strings events;
    };
    // The expected addresses show both escapings. The Facebook and Twitter queries write a space
    // as a plus sign, while the mail links write %20, because mail programs show a plus in a
    // mailto link literally. The Facebook case also shows that an empty picture parameter stays in
    // the address.
    const Case cases[] = {
        {"Facebook",
         &InfoPage::ShareOnFB,
         "https://fb.test/dialog/feed?app_id=42&link=https%3a%2f%2fveltrane.test%2fget"
         "&name=I%27m+playing+Veltrane&caption=A+very+addictive+game"
         "&description=Veltrane+is+a+new+addictive+puzzle+game.+%0a+A+beautiful+and+addictive+game+to+play.+%0a+"
         "Have+fun%21&picture=&redirect_uri=https%3a%2f%2ffb.test%2f",
         {"ShareOnFB"}},
        {"Twitter",
         &InfoPage::ShareOnTwitter,
         "https://tw.test/intent/tweet?text=I%27m+playing+Veltrane.+A+very+addictive+game.+"
         "https%3a%2f%2fveltrane.test%2fget&lang=en",
         {"ShareToTwitter"}},
        {"recommendation mail",
         &InfoPage::ShareViaEmail,
         "mailto:?subject=Playing%20Veltrane&body=Hi%2c%20%0a%20I%27m%20playing%20Veltrane.%20%0a%20It%27s%20a%20fun"
         "%20game%20and%20you%20should%20play%20as%20well.%20%0a%20You%20can%20download%20it%20here%20"
         "https%3a%2f%2fveltrane.test%2fget",
         {"ShareViaEmail"}},
        {"support mail",
         &InfoPage::SendEmail,
         "mailto:help@veltrane.test?subject=Veltrane%20-%20Feedback%20-%20u%2b1&body=",
         {"SendEmail"}},
        {"privacy policy", &InfoPage::ShowPrivacyPolicy, "https://veltrane.test/privacy", {}},
    };
    // The support mail puts the player's id in its subject, so the sign-in comes before the loop.
    // The plus in this id must arrive as %2b, giving u%2b1.
    SignIn("u+1");
    InfoPage* page = Page();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing here leaves Opened with just the address of the current case. The event log
        // isn't cleared, so its size before the call marks where this case's events begin.
        tw.Platform().openedUrls.clear();
        const size_t before = Events().size();
        (page->*c.action)();
        EXPECT_EQ(Opened(), Strings{c.url});
        const Strings events = Events();
        // An empty tail is checked too: the privacy policy opens its address without counting an
        // event.
        EXPECT_EQ(Strings(events.begin() + static_cast<long>(before), events.end()), c.events);
    }
    EXPECT_TRUE(tw.Shares().shares.empty()) << "the page's posts and mails open addresses only";
}

TEST_F(SharingTest, SupportMailWithoutAPlayerSaysAnonymousAndTheButtonFollowsItsEnabling) {
    rt::GameObject* o = tw->CreateObject("Support", tw->FindWithTag("Canvas"));
    auto* button = o->AddComponent<rt::Button>();
    auto* support = o->AddComponent<SupportButton>();
    support->links.supportEmail = "help@veltrane.test";
    // A frame passes before the first click, so the new components have started and the links are
    // already set by then.
    tw.Step();
    button->Click();
    // Nobody has signed in yet, so the subject ends in "anonymous" where the id would stand.
    EXPECT_EQ(Opened(), Strings{"mailto:help@veltrane.test?subject=Veltrane%20-%20Feedback%20-%20anonymous&body="});
    EXPECT_EQ(Events(), Strings{"SendEmail"});

    // Disabling the component, not the button, must be enough to stop the mail. The button still
    // takes the click, but the number of opened addresses stays at one.
    support->SetEnabled(false);
    button->Click();
    EXPECT_EQ(Opened().size(), 1u) << "a disabled support button does nothing";
    support->SetEnabled(true);
    // The sign-in comes after the button was set up and used, so the id must be read at each
    // click. An id remembered from the start would still give "anonymous".
    SignIn("abc");
    button->Click();
    // A second listener left over from the enabling would open two addresses on one click and make
    // this three. The assertion also guards the index on the next line.
    ASSERT_EQ(Opened().size(), 2u) << "enabled again, it listens once, not twice";
    EXPECT_EQ(Opened()[1], "mailto:help@veltrane.test?subject=Veltrane%20-%20Feedback%20-%20abc&body=");
}

TEST_F(SharingTest, TheDailysShareNamesItsDayAndStreakWithTheLink) {
    const std::pair<int32_t, const char*> cases[] = {
        {0, "Daily 2026-12-24 · the same decks for everyone today. Play it in Veltrane: https://veltrane.test/get"},
        {12,
         "Daily 2026-12-24 · 12-day streak · the same decks for everyone today. Play it in Veltrane: "
         "https://veltrane.test/get"},
    };
    for (const auto& [streak, text] : cases) {
        tw.Shares().shares.clear();
        rt::GameObject* o = tw->CreateObject("ShareDaily", tw->FindWithTag("Canvas"));
        auto* button = o->AddComponent<rt::Button>();
        auto* share = o->AddComponent<ShareDailyButton>();
        share->day = {2026, 12, 24};
        share->streak = streak;
        share->universalLink = "https://veltrane.test/get";
        tw.Step();
        button->Click();
        ASSERT_EQ(tw.Shares().shares.size(), 1u) << streak;
        EXPECT_EQ(tw.Shares().shares[0].text, text);
        EXPECT_EQ(tw.Shares().shares[0].subject, "Veltrane - Daily 2026-12-24");
        tw->Destroy(o);
    }
}

TEST_F(SharingTest, InvitationAndScreenshotGoToTheShareSheet) {
    veltrane::testlog::ExpectLoggedError("this game has no screenshot");
    rt::GameObject* o = tw->CreateObject("Invite", tw->FindWithTag("Canvas"));
    auto* button = o->AddComponent<rt::Button>();
    o->AddComponent<SendInvitationButton>()->universalLink = "https://veltrane.test/get";
    rt::GameObject* panel = tw->CreateObject("GameOver", tw->FindWithTag("Canvas"));
    auto* manager = panel->AddComponent<GameOverManager>();
    tw.Step();
    button->Click();

    // Without a screenshot the share is counted and nothing is handed over.
    manager->ShareScreenShot();
    ASSERT_EQ(tw.Shares().shares.size(), 1u);
    manager->easyPath = tw.DataDir() + "/screenshotEasy120.png";
    manager->ShareScreenShot();

    const auto& shares = tw.Shares().shares;
    ASSERT_EQ(shares.size(), 2u);
    EXPECT_FALSE(shares[0].image);
    EXPECT_EQ(shares[0].text, "https://veltrane.test/get");
    EXPECT_EQ(shares[0].subject, "Veltrane - Game");
    EXPECT_TRUE(shares[1].image);
    EXPECT_EQ(shares[1].text, tw.DataDir() + "/screenshotEasy120.png");
    EXPECT_EQ(shares[1].message, "I'm playing Veltrane!");
    EXPECT_EQ(shares[1].subject, "");
    EXPECT_EQ(Events(), (Strings{"SendInvite", "ShareScreenShot", "ShareScreenShot"}));
    EXPECT_TRUE(Opened().empty());
}

}  // namespace
}  // namespace veltrane
