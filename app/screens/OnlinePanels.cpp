#include "app/screens/OnlinePanels.h"

#include "app/screens/MainMenuScreen.h"
#include "app/screens/Overlays.h"
#include "core/flow/GameHolder.h"
#include "core/flow/Parameters.h"
#include "engagement/GameLinks.h"
#include "engagement/consent/PanelGDPR.h"
#include "engagement/rating/RateManager.h"
#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/kit/Modal.h"
#include "presentation/leaderboard/BestPlayersList.h"
#include "presentation/leaderboard/LeaderboardPanel.h"
#include "presentation/leaderboard/LeaderboardRow.h"
#include "presentation/menu/UpdateNotice.h"
#include "presentation/promotion/AppButton.h"
#include "presentation/promotion/PromotionBuildListofApps.h"
#include "presentation/promotion/PromotionItem.h"
#include "profile/StartupManager.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/ScrollList.h"

namespace veltrane::screens {
namespace {

/// A dimmed full-surface root with a sliding window on it. The back key stops here: the
/// consent must be answered, the others close by their marked button.
rt::GameObject* ModalWindow(rt::GameObject& root, rt::Vec2 size) {
    kit::MakeModalRoot(root);
    return kit::MakeModalWindow(root, size);
}

// Adds a handler to an object that already carries an rt::Button; the component is not checked, so
// a plain box or label must not be passed. The callable is taken by value and moved into the
// listener, so it may capture only what outlives this call, such as a Ref or a copied index.
template <class F>
void OnClick(rt::GameObject* button, F fn) {
    button->GetComponent<rt::Button>()->onClick.AddListener(std::move(fn));
}

}  // namespace

rt::TemplatePtr ConsentPanelTemplate() {
    return rt::MakeTemplate("ConsentPanel", [](rt::GameObject& root) {
        rt::GameObject* window = ModalWindow(root, {940, 980});
        kit::MakeLocalizedLabel(window, "Title", "consent_title", Theme::headingSize, &Palette::text, {0, 390},
                                {820, 110}, true);
        rt::Text* body = kit::MakeLocalizedLabel(window, "Text", "consent_text", Theme::bodySize, &Palette::text,
                                                 {0, 100}, {820, 440});
        body->fitWidth = false;
        auto* panel = root.AddComponent<PanelGDPR>();
        rt::Ref<PanelGDPR> ref(panel);
        // One press answers and ends the step, and neither answer is dressed as the expected
        // one: both buttons wear the same style, side by side.
        rt::GameObject* agree =
            kit::MakeTextButton(window, "Agree", "consent_agree", {-200, -290}, {360, 130}, kit::SecondaryButton());
        rt::GameObject* refuse =
            kit::MakeTextButton(window, "Refuse", "consent_refuse", {200, -290}, {360, 130}, kit::SecondaryButton());
        auto answer = [ref](bool agreed) {
            if (auto* p = ref.Get()) {
                p->SelectionMade(agreed);
                p->CloseGDPR();
            }
        };
        OnClick(agree, [answer] { answer(true); });
        OnClick(refuse, [answer] { answer(false); });
    });
}

rt::TemplatePtr LeaderboardRowTemplate(float width, float height) {
    return rt::MakeTemplate("LeaderboardRow", [width, height](rt::GameObject& root) {
        root.SetSize({width, height});
        rt::World& w = root.GetWorld();
        rt::GameObject* me =
            kit::MakeBox(&root, "ThatsMe", {0, 0}, {width - 8, height - 8}, &Palette::accent, height / 3)->Object();
        // The own row is ringed in the accent, so its texts keep their own colours.
        me->GetComponent<rt::Image>()->outline = std::max(3.0f, height * 0.06f);
        const float text = std::min(Theme::bodySize, height * 0.5f);
        auto* row = root.AddComponent<LeaderboardRow>();
        row->thatsMe = me;
        row->userRank =
            kit::MakeLabel(&root, "Rank", "", text, &Palette::textSoft, {-width / 2 + 60, 0}, {90, height}, true);
        rt::Text* name = kit::MakeLabel(&root, "Name", "", text, &Palette::text, {-30, 0}, {width - 330, height});
        name->alignment = rt::TextAlign::Left;
        name->clipToBox = true;  // another player's text never reaches the rows around it
        row->displayName = name;
        rt::Text* score =
            kit::MakeLabel(&root, "Score", "", text, &Palette::text, {width / 2 - 100, 0}, {170, height}, true);
        score->alignment = rt::TextAlign::Right;
        row->scoreValue = score;
        // On the day's board, once the player has played it: the entry's game, to watch.
        kit::ButtonStyle small = kit::SecondaryButton();
        small.textSize = text * 0.8f;
        rt::GameObject* watch =
            kit::MakeTextButton(&root, "Watch", "watch", {width / 2 - 250, 0}, {130, height * 0.8f}, small);
        row->watchButton = watch->GetComponent<rt::Button>();
        watch->SetActive(false);
        (void)w;
    });
}

BestPlayersList* MakeBestPlayersList(rt::GameObject* parent, rt::Vec2 position, rt::Vec2 size, float rowHeight) {
    rt::World& w = parent->GetWorld();
    rt::GameObject* box = w.CreateObject("BestPlayers", parent);
    box->SetLocalPosition({position.x, position.y, 0});
    box->SetSize(size);
    box->AddComponent<rt::ScrollList>();
    rt::GameObject* content = w.CreateObject("Content", box);
    content->SetSize({size.x, 0});
    rt::Text* empty = kit::MakeLocalizedLabel(parent, "NoScores", "no_scores_yet", Theme::captionSize,
                                              &Palette::textSoft, position, {size.x - 40, 60});
    empty->Object()->SetActive(false);
    auto* list = box->AddComponent<BestPlayersList>();
    rt::GameObject* spinner = MakeLoadingIndicator(parent, position, 56);
    spinner->SetActive(false);
    list->spinner = spinner;
    list->leaderBoardContentView = content;
    list->leaderBoardItemTemplate = LeaderboardRowTemplate(size.x - 20, rowHeight);
    list->rowHeight = rowHeight;
    list->emptyText = empty;
    list->watchReturnScreen = kMainMenuScreen;
    // A daily held (played, or its tab chosen) names its day's board.
    list->boardName = [&w](Difficulty d) {
        const GameMode mode = GameHolder::CurrentMode(w);
        return mode.IsDaily() && mode.difficulty == d ? LeaderboardOf(mode) : Parameters::LeaderboardName(d);
    };
    return list;
}

rt::TemplatePtr LeaderboardPanelTemplate() {
    return rt::MakeTemplate("LeaderboardPanel", [](rt::GameObject& root) {
        rt::GameObject* window = ModalWindow(root, {960, 1500});
        kit::MakeLocalizedLabel(window, "Title", "leaderboard", Theme::headingSize, &Palette::text, {0, 650},
                                {800, 110}, true);
        kit::HidesPanel(kit::MakeIconButton(window, "Close", "close", {400, 650}, 100), root);
        kit::MakeBox(window, "Well", {0, -90}, {880, 1080}, &Palette::inset, 32);
        BestPlayersList* list = MakeBestPlayersList(window, {0, -90}, {860, 1060}, 96);
        // Every board shown asks the rating prompt to consider itself (it waits for the panel
        // to close).
        list->rateGame = [&world = root.GetWorld()] {
            if (RateManager* rating = RateManager::Instance(world).Get()) rating->RateGame();
        };
        auto* panel = root.AddComponent<LeaderboardPanel>();
        panel->bestPlayersList = list;
        rt::Ref<LeaderboardPanel> ref(panel);
        const float tabX[] = {-330, -110, 110, 330};
        const char* keys[] = {"easy", "normal", "hard", "daily"};
        for (int i = 0; i < 4; ++i) {
            kit::ButtonStyle style = kit::SecondaryButton();
            style.textSize = Theme::captionSize;
            const std::string name = i < 3 ? DifficultyName(static_cast<Difficulty>(i)) : "Daily";
            rt::GameObject* tab = kit::MakeTextButton(window, "Tab" + name, keys[i], {tabX[i], 530}, {212, 100}, style);
            // The label takes nearly the whole tab: every mode's word at one size.
            tab->FindChild("Label")->SetSize({196, 80});
            rt::GameObject* mark = kit::MakeBox(tab, "Chosen", {0, -62}, {120, 10}, &Palette::accent, 5)->Object();
            mark->GetComponent<rt::Image>()->raycastTarget = false;
            panel->tabMarks.emplace_back(mark);
            OnClick(tab, [ref, i] {
                if (auto* p = ref.Get()) i < 3 ? p->ShowDifficulty(static_cast<Difficulty>(i)) : p->ShowDaily();
            });
        }
    });
}

rt::TemplatePtr UpdatePanelTemplate() {
    return rt::MakeTemplate("UpdatePanel", [](rt::GameObject& root) {
        rt::GameObject* window = ModalWindow(root, {900, 700});
        kit::MakeLocalizedLabel(window, "Title", "update_available", Theme::headingSize * 0.8f, &Palette::text,
                                {0, 220}, {800, 110}, true);
        rt::Text* body = kit::MakeLocalizedLabel(window, "Text", "update_text", Theme::bodySize, &Palette::text,
                                                 {0, 70}, {780, 170});
        body->fitWidth = false;
        rt::Text* version = kit::MakeLocalizedLabel(window, "Version", "version_label", Theme::bodySize,
                                                    &Palette::textSoft, {0, -75}, {780, 70}, true, {""});
        root.AddComponent<UpdateNotice>()->versionLine = version->Object()->GetComponent<LocalizedText>();
        kit::HidesPanel(kit::MakeTextButton(window, "Later", "later", {-210, -220}, {380, 130}, kit::SecondaryButton()),
                        root);
        // The store page is where the new version is; the panel stays for when the player comes back.
        rt::GameObject* update =
            kit::MakeTextButton(window, "Update", "update_now", {210, -220}, {380, 130}, kit::PrimaryButton());
        auto* store = update->AddComponent<AppButton>();
        store->androidLink = GameLinks::Defaults().storePage;
        store->appName = "update";
    });
}

void MakeMoreGames(rt::GameObject* parent, rt::Vec2 position) {
    rt::World& w = parent->GetWorld();
    rt::GameObject* row = w.CreateObject("MoreGames", parent);
    row->SetLocalPosition({position.x, position.y, 0});
    row->SetSize({960, 170});
    rt::GameObject* content = w.CreateObject("Content", row);
    auto* list = row->AddComponent<PromotionBuildListofApps>();
    list->content = content;
    // Items are 200 wide, so a step of 220 leaves 20 between them; four take 860 of the row's 960.
    list->rowSpacing = 220;
    list->promoItem = rt::MakeTemplate("PromotionItem", [](rt::GameObject& item) {
        item.SetSize({200, 170});
        rt::Image* icon = kit::MakeCard(&item, "Icon", {0, 25}, {110, 110}, &Palette::surface, 26);
        // The icon itself becomes the button, so the name below it does not react to a press.
        icon->Object()->AddComponent<rt::Button>();
        rt::Text* name = kit::MakeLabel(&item, "Name", "", 28, &Palette::backgroundTextSoft, {0, -60}, {200, 40});
        auto* p = item.AddComponent<PromotionItem>();
        p->Icon = icon;
        p->Name = name;
        p->button = icon->Object()->GetComponent<rt::Button>();
    });
}

rt::GameObject* MakeStartupProblemPanel(rt::GameObject* canvas, StartupManager* startup) {
    rt::World& w = canvas->GetWorld();
    rt::GameObject* panel = w.CreateObject("StartupProblem", canvas);
    kit::MakeModalRoot(*panel);  // answered by its buttons; the back key goes no further
    rt::GameObject* window = kit::MakeCard(panel, "Window", {0, 0}, {900, 720})->Object();
    kit::MakeLocalizedLabel(window, "Title", "offline", Theme::headingSize * 0.8f, &Palette::text, {0, 230}, {800, 110},
                            true);
    rt::Text* body = kit::MakeLocalizedLabel(window, "Text", "service_unreachable", Theme::bodySize, &Palette::text,
                                             {0, 60}, {780, 200});
    body->fitWidth = false;
    rt::Ref<StartupManager> ref(startup);
    rt::GameObject* retry =
        kit::MakeTextButton(window, "Retry", "try_again", {-200, -290}, {360, 130}, kit::PrimaryButton());
    rt::GameObject* offline =
        kit::MakeTextButton(window, "Offline", "play_offline", {200, -290}, {360, 130}, kit::SecondaryButton());
    OnClick(retry, [ref] {
        if (auto* s = ref.Get()) s->Retry();
    });
    OnClick(offline, [ref] {
        if (auto* s = ref.Get()) s->PlayOffline();
    });
    panel->SetActive(false);
    return panel;
}

}  // namespace veltrane::screens
