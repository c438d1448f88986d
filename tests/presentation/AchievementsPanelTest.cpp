// The achievements panel as players get it: every row of the difficulty shown, the earned ones
// lit; a new achievement lights its run number by number with the number sounds; the paths
// light step by step.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/GamePanels.h"
#include "app/screens/GameScreen.h"
#include "app/screens/MainMenuScreen.h"
#include "core/flow/GameController.h"
#include "core/flow/GameHolder.h"
#include "presentation/achievements/AchievementItem.h"
#include "presentation/achievements/MyAchievementsPanel.h"
#include "presentation/achievements/NewAchievement.h"
#include "presentation/achievements/PathScript.h"
#include "profile/LoginManager.h"
#include "runtime/Audio.h"
#include "runtime/headless/TestWorld.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/SFXController.h"

namespace veltrane {
namespace {

/// Which numbers of a row are lit, as "--3456789" (a dash for unlit) and which show at all.
std::string Lit(const AchievementItem& item) {
    std::string s;
    // The digit comes from the piece's own number rather than its position, so pieces in the wrong
    // order would show in the text.
    for (const auto& p : item.piece) s += p->IsLit() ? static_cast<char>('0' + p->myNumber) : '-';
    return s;
}
// A number outside the run still has its piece, but its text is fully transparent and becomes a
// dot here.
std::string Shown(const AchievementItem& item) {
    std::string s;
    for (const auto& p : item.piece) s += p->text->color.a > 0 ? static_cast<char>('0' + p->myNumber) : '.';
    return s;
}

struct AchievementsFixture : ::testing::Test {
    rt::TestWorld tw;

    void SetUp() override {
        tw->CreateObject("Holder")->AddComponent<GameHolder>()->difficulty = Difficulty::Normal;
        tw->CreateObject("Login")->AddComponent<LoginManager>();
        tw.Step();
        User user;
        user.displayName = "Mira";
        user.achievements[Difficulty::Normal] = {5, 3};
        user.achievements[Difficulty::Hard] = {9};
        LoginManager::Instance(tw)->localUser = user;
        LoginManager::Instance(tw)->SaveLocalUser();
    }
    std::vector<std::string> NumberSounds() {
        std::vector<std::string> played;
        for (const auto& c : tw.Audio().calls)
            if (c.clip.rfind("number_", 0) == 0 || c.clip == "sfx_achieved") played.push_back(c.clip);
        return played;
    }
};

TEST_F(AchievementsFixture, EveryRowOfTheDifficultyShowsItsRunLitWhereEarned) {
    tw->CreateObject("Canvas")->SetTag("Canvas");
    rt::GameObject* o = tw->Instantiate(screens::AchievementPanelTemplate(), tw->FindWithTag("Canvas"));
    auto* panel = o->GetComponent<MyAchievementsPanel>();
    tw.Step(2);
    EXPECT_EQ(panel->userNameText->text, "Mira");
    EXPECT_FALSE(panel->newBanner->ActiveSelf()) << "opened from the menus: the hint, no banner";
    // Rows stand for achievements 3 to 9, so the row at index i belongs to achievement i + 3.
    ASSERT_EQ(panel->aItems.size(), 7u);

    struct Row {
        std::string normal, hard, shown;
    };
    // The run of achievement n is the last n numbers, from 10 - n to 9. Achievement 5 at index 2
    // therefore shows 5 to 9. A row is either lit over its whole run or not at all.
    const Row rows[] = {
        {"------789", "---------", "......789"}, {"---------", "---------", ".....6789"},
        {"----56789", "---------", "....56789"}, {"---------", "---------", "...456789"},
        {"---------", "---------", "..3456789"}, {"---------", "---------", ".23456789"},
        {"---------", "123456789", "123456789"},
    };
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE("achievement " + std::to_string(i + 3));
        EXPECT_EQ(Lit(*panel->aItems[i]), rows[i].normal);
        EXPECT_EQ(Shown(*panel->aItems[i]), rows[i].shown);
        // Every run ends in 9, so the last character alone tells whether the row is earned.
        EXPECT_EQ(panel->aItems[i]->earnedMark->ActiveSelf(), rows[i].normal[8] == '9');
    }
    panel->ShowDifficulty(Difficulty::Hard);
    tw.Step();
    for (size_t i = 0; i < 7; ++i) {
        SCOPED_TRACE("hard, achievement " + std::to_string(i + 3));
        EXPECT_EQ(Lit(*panel->aItems[i]), rows[i].hard);
        EXPECT_EQ(Shown(*panel->aItems[i]), rows[i].shown) << "the runs show on every difficulty";
    }
    // Easy has no entry in the record at all, and the rows must go dark again after Hard.
    panel->ShowDifficulty(Difficulty::Easy);
    tw.Step();
    for (const auto& item : panel->aItems) EXPECT_EQ(Lit(*item), "---------");
}

TEST_F(AchievementsFixture, ANewAchievementOpensThePanelAndLightsItsRunNumberByNumber) {
    tw->RegisterScreen(screens::kGameScreen, screens::BuildGameScreenAuthored);
    tw->LoadScreenNow(screens::kGameScreen);
    tw.Advance(0.5);
    SetUp();  // the screen's own managers are in place; the record again
    auto* controller = tw->FindWithTag("GameController")->GetComponent<GameController>();
    ASSERT_TRUE(LoginManager::Instance(tw)->localUser->IsNewAchivement(tw, Difficulty::Normal, 9));
    tw.Audio().calls.clear();
    controller->NewAchivement(9);

    auto* panel = tw->FindComponent<MyAchievementsPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Object()->Parent(), tw->FindWithTag("Canvas"));
    AchievementItem& row = *panel->aItems[6];
    rt::GameObject* nine = row.piece[8]->Object();
    float largestNine = 0, largestOther = 0;
    tw.Step();
    EXPECT_EQ(Lit(row), "123456789") << "recorded rows are lit on the first frame";
    EXPECT_TRUE(panel->newBanner->ActiveSelf());
    EXPECT_FALSE(panel->hint->ActiveSelf());
    for (int i = 0; i < 150; ++i) {
        tw.Step();
        largestNine = std::max(largestNine, nine->LocalScale().x);
        largestOther = std::max(largestOther, row.piece[3]->Object()->LocalScale().x);
    }
    EXPECT_EQ(NumberSounds(), (std::vector<std::string>{"sfx_achieved", "number_1", "number_2", "number_3", "number_4",
                                                        "number_5", "number_6", "number_7", "number_8", "number_9"}));
    EXPECT_NEAR(largestNine, 1.5f, 0.02f);
    EXPECT_NEAR(largestOther, 1.2f, 0.02f);
    EXPECT_FLOAT_EQ(nine->LocalScale().x, 1.0f) << "back to rest";
    EXPECT_EQ(Lit(*panel->aItems[0]), "------789") << "the other earned rows stay lit";
    EXPECT_TRUE(LoginManager::Instance(tw)->localUser->HasAchievement(Difficulty::Normal, 9));
}

TEST_F(AchievementsFixture, PathsShowTheRecordAndLightTheNewOneStepByStep) {
    rt::GameObject* root = tw->CreateObject("Paths");
    rt::GameObject* paths = tw->CreateObject("PathPanel", root);
    rt::GameObject* sfx = tw->CreateObject("Sfx");
    sfx->AddComponent<rt::AudioSource>();
    sfx->AddComponent<SFXController>();
    SFXController::UseGameClips(*SFXController::Instance(tw));
    for (int n = 3; n <= 9; ++n) {
        rt::GameObject* path = tw->CreateObject("Path" + std::to_string(n), paths);
        for (int b = 0; b < 9; ++b) {
            rt::GameObject* step = tw->CreateObject("Step", path);
            step->AddComponent<rt::Image>(rt::Color{}, "plain");
            tw->CreateObject("Label", step)->AddComponent<rt::Text>(std::to_string(b + 1), 20.0f);
        }
        auto* script = path->AddComponent<PathScript>();
        script->achievement = n;
        script->achievedSprite = "lit";
        script->stepDelay = 0.1f;
    }
    auto* name = tw->CreateObject("Name", root)->AddComponent<rt::Text>();
    auto* view = root->AddComponent<NewAchievement>();
    view->playerName = name;
    view->pathPanel = paths;
    LoginManager::Instance(tw)->user = cloud::Account{"id", "Mira"};
    tw.Step();
    tw.Audio().calls.clear();

    view->ShowAchievement(4);  // Normal holds 3 and 5
    EXPECT_EQ(name->text, "Mira");
    auto sprites = [&](int n) {
        std::string s;
        for (rt::GameObject* step : paths->Child(static_cast<size_t>(n - 3))->Children())
            s += step->GetComponent<rt::Image>()->sprite == "lit" ? '#' : '-';
        return s;
    };
    EXPECT_EQ(sprites(3), "------###");
    EXPECT_EQ(sprites(5), "----#####");
    EXPECT_EQ(sprites(4), "---------") << "the new one lights over the next frames";
    EXPECT_FALSE(paths->Child(1)->Child(0)->GetComponent<rt::Image>()->Enabled()) << "steps before the run hidden";
    tw.Advance(1.2);
    EXPECT_EQ(sprites(4), "-----####");
    EXPECT_EQ(NumberSounds(), (std::vector<std::string>{"number_6", "number_7", "number_8", "number_9"}));
    EXPECT_FALSE(paths->Child(1)->GetComponent<PathScript>()->showJustAchieved);
    view->DismissPanel();
    EXPECT_FALSE(root->ActiveSelf());
}

}  // namespace
}  // namespace veltrane
