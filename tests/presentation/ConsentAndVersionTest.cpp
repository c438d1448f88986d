// The consent step on its own (a damaged record asks again, closing unchosen refuses, a
// stored answer starts the ads at once), the version check, and the promotion list's choice.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/screens/EngagementPanels.h"
#include "app/screens/OnlinePanels.h"
#include "engagement/GameLinks.h"
#include "engagement/consent/GDPRManager.h"
#include "presentation/menu/MenuPanel.h"
#include "presentation/promotion/PromotionBuildListofApps.h"
#include "presentation/promotion/PromotionItem.h"
#include "profile/cloud/CloudServices.h"
#include "profile/promotion/IconDownload.h"
#include "profile/promotion/PromotionController.h"
#include "rewards/DealManager.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizedText.h"
#include "tests/support/LoggedErrors.h"

namespace {

using namespace veltrane;

struct OnlineFixture : ::testing::Test {
    rt::TestWorld tw;
    void SetUp() override {
        tw->CreateObject("Cloud")->AddComponent<cloud::CloudServices>();
        tw->CreateObject("Deals")->AddComponent<DealManager>();
        tw->CreateObject("Canvas")->SetTag("Canvas");
        tw.Step();
    }
    void Put(const std::string& path, nlohmann::json v) {
        auto& b = cloud::CloudServices::Instance(tw)->Backend();
        cloud::DatabaseReference ref = b.Root();
        for (size_t a = 0, z; a < path.size(); a = z + 1) {
            z = path.find('/', a);
            if (z == std::string::npos) z = path.size();
            ref = ref.Child(path.substr(a, z - a));
        }
        b.SetJson(ref, std::move(v), {});
        tw.Step();
    }
    GDPRManager* Consent() {
        auto* m = tw->CreateObject("GDPR")->AddComponent<GDPRManager>();
        m->panelGDPR = screens::ConsentPanelTemplate();
        tw.Step();
        return m;
    }
};

TEST_F(OnlineFixture, ADamagedRecordAsksAgainAndClosingUnchosenRefuses) {
    tw.Data().Write(GDPRManager::fileName, "{not json");
    GDPRManager* m = Consent();
    m->CheckGDPR();
    tw.Step();
    EXPECT_TRUE(tw->FindByName("ConsentPanel"));
    // A record that can't be parsed is logged in the same words as an absent one and leads to the
    // same question.
    EXPECT_TRUE(tw.LogContains("gdpr file not found"));
    EXPECT_FALSE(m->gdprProcessed());
    // No button of the panel was pressed, so closing it has to count as an answer: false is saved
    // over the damaged text and logged for analytics.
    m->GDPRClose();
    EXPECT_TRUE(m->gdprProcessed());
    EXPECT_EQ(*tw.Data().Read(GDPRManager::fileName), R"({"consentStatus":{"status":false}})");
    EXPECT_NE(tw.Data().Read("/analytics.log")->find("GDPR_False"), std::string::npos);
}

// A folder where the record belongs kept every answer from being saved, so the question came
// back at each start: the answer is now kept, and the next check asks nothing.
TEST_F(OnlineFixture, AFolderInPlaceOfTheRecordAsksOnceOnly) {
    veltrane::testlog::ExpectLoggedError("statusGDPR.gdpr cannot be used");
    std::filesystem::create_directory(tw.Data().FullPath(GDPRManager::fileName));
    GDPRManager* m = Consent();
    m->CheckGDPR();
    tw.Step();
    ASSERT_TRUE(tw->FindByName("ConsentPanel"));
    m->consentStatus = true;
    m->GDPRClose();
    EXPECT_EQ(tw.Data().Read(GDPRManager::fileName), R"({"consentStatus":{"status":true}})");
    tw->DestroyImmediate(tw->FindByName("ConsentPanel"));
    tw->DestroyImmediate(m->Object());
    tw.Step();
    Consent()->CheckGDPR();
    tw.Step();
    EXPECT_FALSE(tw->FindByName("ConsentPanel")) << "asked again";
}

TEST_F(OnlineFixture, OnePressAnswersAndBothAnswersLookAlike) {
    for (const bool agree : {true, false}) {
        SCOPED_TRACE(agree);
        tw.Data().Remove(GDPRManager::fileName);
        GDPRManager* m = Consent();
        m->CheckGDPR();
        tw.Step();
        rt::GameObject* panel = tw->FindByName("ConsentPanel");
        ASSERT_TRUE(panel);
        rt::GameObject* yes = panel->FindChild("Agree");
        rt::GameObject* no = panel->FindChild("Refuse");
        ASSERT_TRUE(yes && no);
        // Neither answer is pushed: same face, same edge, same type.
        const auto* yesLabel = yes->FindChild("Label")->GetComponent<rt::Text>();
        const auto* noLabel = no->FindChild("Label")->GetComponent<rt::Text>();
        EXPECT_EQ(yes->GetComponent<rt::Image>()->color, no->GetComponent<rt::Image>()->color);
        EXPECT_EQ(yesLabel->color, noLabel->color);
        EXPECT_EQ(yesLabel->size, noLabel->size);
        EXPECT_EQ(yes->Size(), no->Size());

        (agree ? yes : no)->GetComponent<rt::Button>()->Click();
        tw.Advance(1.5);
        EXPECT_TRUE(m->gdprProcessed()) << "the one press ended the step";
        EXPECT_FALSE(tw->FindByName("ConsentPanel"));
        EXPECT_NE(tw.Data().Read(GDPRManager::fileName)->find(agree ? "true" : "false"), std::string::npos);
        tw->Destroy(m->Object());
        tw.Step();
    }
}

TEST_F(OnlineFixture, AStoredAnswerStartsTheAdsWithoutAPanel) {
    tw.Data().Write(GDPRManager::fileName, R"({"consentStatus":{"status":true}})");
    GDPRManager* m = Consent();
    m->CheckGDPR();
    tw.Step();
    EXPECT_FALSE(tw->FindByName("ConsentPanel"));
    EXPECT_TRUE(m->gdprProcessed());
    EXPECT_TRUE(DealManager::Instance(tw)->consentStatus);
}

TEST_F(OnlineFixture, TheUpdatePanelOpensOnlyForANewerPublishedVersion) {
    struct Case {
        const char *installed, *latest;
        bool panel;
    };
    // Versions compare part by part as numbers: 1.10 is newer than 1.2 because 10 > 2, although as
    // text it would sort first. An installed 2.0.5 is ahead of a published 2.0. A published value
    // that is no version, or none at all, must keep the panel shut.
    const Case cases[] = {{"1.2", "1.10", true},
                          {"2.0.5", "2.0", false},
                          {"1.0", "1.0", false},
                          {"1.0", "soon", false},
                          {"1.0", nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.installed) + " / " + (c.latest ? c.latest : "none"));
        tw->Device().appVersion = c.installed;
        // The world is shared by the cases, so the null case has to overwrite the "soon" left by
        // the one before it.
        Put("version/android", c.latest ? nlohmann::json(c.latest) : nlohmann::json(nullptr));
        rt::GameObject* menu = tw->CreateObject("Menu");
        menu->AddComponent<MenuPanel>()->updatePanel = screens::UpdatePanelTemplate();
        tw.Step(3);
        rt::GameObject* shown = tw->FindByName("UpdatePanel");
        EXPECT_EQ(shown != nullptr, c.panel);
        if (shown) {
            tw->FindByName("Update", true)->GetComponent<rt::Button>()->Click();
            EXPECT_EQ(tw.Platform().openedUrls.back(), GameLinks::Defaults().storePage) << "leads to the new version";
            // The panel must be gone before the next round, or FindByName would find this one and
            // report a panel for a case that opened none.
            tw->Destroy(shown);
        }
        tw->Destroy(menu);
        tw.Step();
    }
}

TEST_F(OnlineFixture, TheUpdateNoticeNamesTheVersionAndComesOncePerNewVersion) {
    tw->Device().appVersion = "1.0";
    auto menuOpens = [&](const char* latest) {
        Put("version/android", latest);
        rt::GameObject* menu = tw->CreateObject("Menu");
        menu->AddComponent<MenuPanel>()->updatePanel = screens::UpdatePanelTemplate();
        tw.Step(3);
        rt::GameObject* shown = tw->FindByName("UpdatePanel");
        // The "Version {0}" line (this world has no text table: its argument is the number).
        const auto* line =
            shown ? shown->FindChild("Window")->FindChild("Version")->GetComponent<LocalizedText>() : nullptr;
        const std::string version = line && line->args.size() == 1 ? "Version " + line->args[0] : "";
        if (shown) {
            tw->FindByName("Later", true)->GetComponent<rt::Button>()->Click();
            tw.Advance(1);
            EXPECT_EQ(tw->FindByName("UpdatePanel"), nullptr) << "Later closes it";
        }
        tw->Destroy(menu);
        tw.Step();
        return version;
    };
    EXPECT_EQ(menuOpens("1.2"), "Version 1.2");
    EXPECT_EQ(menuOpens("1.2"), "") << "back on the menu after Later: no notice for the same version";
    EXPECT_EQ(tw->Prefs().GetString(MenuPanel::shownVersionKey), "1.2") << "kept across runs";
    EXPECT_EQ(menuOpens("1.3"), "Version 1.3") << "a newer one is news again";
    EXPECT_EQ(menuOpens("1.3"), "");
}

TEST_F(OnlineFixture, ThePromotionListLeavesOutThisAppAndAppsWithoutALinkAndWaitsForTheRead) {
    veltrane::testlog::ExpectLoggedError("Promotion link not opened: not a web address");
    Put("promotion", {{"a", {{"Name", "Veltrane"}, {"Link", "https://example.org/v"}}},
                      {"b", {{"Name", "Nine Rows"}, {"Link", "https://example.org/n"}}},
                      {"c", {{"Name", "No Link"}}}});
    auto* controller = tw->CreateObject("Promo")->AddComponent<PromotionController>();
    tw.Step();
    rt::GameObject* early = tw->CreateObject("Early");
    screens::MakeMoreGames(early, {0, 0});
    tw.Step(2);
    EXPECT_FALSE(tw->FindByName("MoreGames"));  // opened before the read: removed

    controller->GetAppInfos();
    tw.Step();
    ASSERT_TRUE(controller->appInfos);
    EXPECT_EQ(controller->appInfos->size(), 3u);
    EXPECT_EQ(PromotedApps(tw).size(), 3u);
    screens::MakeMoreGames(early, {0, 0});
    tw.Step(2);
    rt::GameObject* row = tw->FindByName("MoreGames");
    ASSERT_TRUE(row);
    ASSERT_EQ(row->FindChild("Content")->ChildCount(), 1u);
    auto* item = row->FindChild("Content")->Child(0)->GetComponent<PromotionItem>();
    EXPECT_EQ(item->Name->text, "Nine Rows");
    item->OpenApp();
    EXPECT_EQ(tw.Platform().openedUrls.back(), "https://example.org/n");
    item->appInfo.Link = "file:///etc/passwd";  // only web addresses are opened
    item->OpenApp();
    EXPECT_EQ(tw.Platform().openedUrls.size(), 1u);
}

TEST_F(OnlineFixture, TheInformationPageListsOtherAppsWithIconsAndPicksUpANewOneWithoutARestart) {
    const std::string iconUrl = "https://apps.test/tiles.png";
    const std::string png("\x89PNG\r\n\x1a\n", 8);
    std::filesystem::create_directories(tw.Data().FullPath("/icons"));
    ASSERT_TRUE(tw.Data().Write(IconDownload::CacheName(iconUrl), png));  // downloaded before: no request
    Put("promotion", {{"a", {{"Name", "Veltrane"}, {"Link", "https://example.org/v"}}},
                      {"b", {{"Name", "Tiles"}, {"Icon", iconUrl}, {"Link", "https://apps.test/tiles"}}},
                      {"c", {{"Name", "Local"}, {"Link", "file:///etc/passwd"}}},
                      {"d", {{"Name", "Run"}, {"Link", "javascript:alert(1)"}}},
                      {"e", {{"Link", "https://apps.test/nameless"}}}});
    auto* controller = tw->CreateObject("Promo")->AddComponent<PromotionController>();
    tw.Step();
    controller->GetAppInfos();  // the read after the sign-in
    tw.Step(2);
    auto openInfo = [&] {
        rt::GameObject* panel = tw->Instantiate(screens::InfoPanelTemplate(), tw->FindWithTag("Canvas"));
        tw.Advance(1);
        return panel;
    };
    auto items = [](rt::GameObject* panel) {
        std::vector<PromotionItem*> out;
        rt::GameObject* content = panel->FindChild("Window")->FindChild("OtherApps")->FindChild("Content");
        for (size_t i = 0; i < content->ChildCount(); ++i)
            out.push_back(content->Child(i)->GetComponent<PromotionItem>());
        return out;
    };

    rt::GameObject* panel = openInfo();
    ASSERT_TRUE(panel->FindChild("Window")->FindChild("OtherApps")->ActiveSelf());
    std::vector<PromotionItem*> shown = items(panel);
    ASSERT_EQ(shown.size(), 1u) << "this app, links that are not web pages and nameless apps are left out";
    EXPECT_EQ(shown[0]->Name->text, "Tiles");
    EXPECT_EQ(shown[0]->Icon->sprite, "file:" + tw.Data().FullPath(IconDownload::CacheName(iconUrl)));
    shown[0]->button->Click();
    EXPECT_EQ(tw.Platform().openedUrls.back(), "https://apps.test/tiles");
    tw->Destroy(panel);

    // The operator adds an app while the game runs: the next look at the page shows it.
    Put("promotion/f", {{"Name", "Stars"}, {"Link", "https://apps.test/stars"}});
    tw.Advance(controller->refreshSeconds + 1);
    panel = openInfo();
    shown = items(panel);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1]->Name->text, "Stars");
}

}  // namespace
