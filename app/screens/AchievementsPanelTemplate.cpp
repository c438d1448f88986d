// The achievements panel: the player's name, a tab per difficulty, and a row per achievement
// 3 to 9 with the numbers of its climb, lit where earned.
#include <string>

#include "app/screens/GamePanels.h"
#include "core/flow/DifficultyTextEnabler.h"
#include "presentation/Theme.h"
#include "presentation/achievements/AchievementItem.h"
#include "presentation/achievements/AchievementPiece.h"
#include "presentation/achievements/MyAchievementsPanel.h"
#include "presentation/kit/Button.h"
#include "presentation/kit/Card.h"
#include "presentation/kit/Label.h"
#include "presentation/kit/Modal.h"
#include "presentation/kit/TabMarker.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"

namespace veltrane::screens {
namespace {

// Keys of the text table, not the words shown.
struct Texts {
    const char* title = "achievements_title";
    const char* hint = "achievements_text";
    const char* unlocked = "achievement_unlocked";
    const char* close = "close";
};

// Centres of the tabs, indexed by the Difficulty's integer value, so each member of
// kAllDifficulties needs its entry here. Tabs 260 wide at a step of 290 leave 30 between them.
constexpr float kTabX[3] = {-290, 0, 290};
constexpr float kCell = 72;
constexpr float kCellStep = 84;
// Centre of the cell for 1. Number n sits at -390 + 84 * (n - 1), so 9 is at 282 and ends at 318,
// clear of the check mark that begins at 394 - 28 = 366.
constexpr float kFirstCellX = -390;

AchievementItem* MakeRow(rt::GameObject* window, int achievement, float y) {
    rt::World& w = window->GetWorld();
    rt::GameObject* row =
        kit::MakeBox(window, "Row" + std::to_string(achievement), {0, y}, {900, 120}, &Palette::inset, 30)->Object();
    row->GetComponent<rt::Image>()->raycastTarget = false;
    row->SetLayoutFixed(true);  // the numbers run 1 to 9 in every language
    auto* item = row->AddComponent<AchievementItem>();
    item->myAchievement = achievement;
    item->delay = 0.18f;
    item->length = 0.14f;
    // The wells of the run first, so a swelling number is drawn over its neighbours' wells.
    for (int n = 10 - achievement; n <= 9; ++n) {
        rt::GameObject* well = w.CreateObject("Well" + std::to_string(n), row);
        well->SetLocalPosition({kFirstCellX + kCellStep * static_cast<float>(n - 1), 0, 0});
        well->SetSize({kCell, kCell});
        auto* image = well->AddComponent<rt::Image>(rt::Color{}, "", kCell * Theme::cellCorner);
        image->raycastTarget = false;
        kit::ApplyPaint(image, &Palette::surface);
    }
    for (int n = 1; n <= 9; ++n) {
        rt::GameObject* piece = w.CreateObject("Piece" + std::to_string(n), row);
        piece->SetLocalPosition({kFirstCellX + kCellStep * static_cast<float>(n - 1), 0, 0});
        piece->SetSize({kCell, kCell});
        // The lit mark: the number's own colour, as on the board.
        piece->AddComponent<rt::Image>(Theme::PieceColor(piece->GetWorld(), n), "", kCell * Theme::cellCorner)
            ->raycastTarget = false;
        rt::GameObject* label = w.CreateObject("Number", piece);
        label->SetSize({kCell, kCell});
        auto* text = label->AddComponent<rt::Text>("", kCell * Theme::numberToCell);
        text->font = "display";
        text->bold = true;
        auto* script = piece->AddComponent<AchievementPiece>();
        script->myNumber = n;
        item->piece.push_back(script);
    }
    rt::Image* check = kit::MakeIconImage(row, "check", {394, 0}, 56, &Palette::accent);
    item->earnedMark = check->Object();
    return item;
}

}  // namespace

// The lambda builds the panel into the root it is given and captures nothing, so the template
// doesn't depend on this call's locals.
rt::TemplatePtr AchievementPanelTemplate() {
    return rt::MakeTemplate("AchievementsPanel", [](rt::GameObject& root) {
        const Texts texts;
        kit::MakeModalRoot(root);
        rt::GameObject* window = kit::MakeModalWindow(root, {980, 1680}, PanelDirection::Bottom);
        kit::MakeLocalizedLabel(window, "Title", texts.title, Theme::headingSize, &Palette::text, {0, 744}, {880, 100});
        rt::Text* name =
            kit::MakeLabel(window, "PlayerName", "", Theme::bodySize, &Palette::textSoft, {0, 664}, {860, 60}, false);

        auto* panel = root.AddComponent<MyAchievementsPanel>();
        panel->userNameText = name;
        // The callbacks below stay behind after this lambda has returned, so they hold a Ref and
        // test it before each use instead of keeping the raw pointer.
        rt::Ref<MyAchievementsPanel> ref(panel);
        for (Difficulty d : kAllDifficulties) {
            kit::ButtonStyle style = kit::SecondaryButton();
            style.edge = {};
            rt::GameObject* tab = kit::MakeTextButton(window, std::string("Tab") + DifficultyName(d),
                                                      DifficultyTextEnabler::GetDifficultyKey(d),
                                                      {kTabX[static_cast<int>(d)], 572}, {260, 96}, style);
            // d is captured by value, so each tab keeps its own difficulty after the loop has
            // moved on.
            tab->GetComponent<rt::Button>()->onClick.AddListener([ref, d] {
                if (auto* p = ref.Get()) p->ShowDifficulty(d);
            });
        }
        // The marker's stops repeat the tabs' centres in the same order, so a difficulty cast to
        // int picks both the tab and its stop.
        kit::TabMarker* tabs = kit::MakeTabMarker(window, {kTabX[0], kTabX[1], kTabX[2]}, 516, 200);
        // The marker learns its place in two ways: this answers with the difficulty shown when
        // asked, 0 once the panel is gone, and the subscription below moves it when
        // difficultyShown fires.
        tabs->current = [ref] {
            const MyAchievementsPanel* p = ref.Get();
            return p ? static_cast<int>(p->ShownDifficulty()) : 0;
        };
        tabs->follow = panel->difficultyShown.Subscribe([marker = rt::Ref<kit::TabMarker>(tabs)](Difficulty d) {
            if (auto* m = marker.Get()) m->Show(static_cast<int>(d));
        });

        panel->hint = kit::MakeLocalizedLabel(window, "Hint", texts.hint, Theme::captionSize, &Palette::textSoft,
                                              {0, 456}, {880, 60}, false)
                          ->Object();
        // A new achievement's banner takes the hint's place.
        rt::GameObject* banner = kit::MakeBox(window, "NewBanner", {0, 456}, {640, 76}, &Palette::accent, 38)->Object();
        banner->GetComponent<rt::Image>()->raycastTarget = false;
        kit::MakeLocalizedLabel(banner, "Label", texts.unlocked, Theme::captionSize, &Palette::accentText, {0, 0},
                                {640 - 2 * Theme::buttonPadding, 60});
        // Banner and hint share y 456, so the banner starts hidden; the panel gets both objects to
        // swap them.
        banner->SetActive(false);
        panel->newBanner = banner;
        // Rows 120 high at a step of 140 leave 20 between them: achievement 3 is at 346 and 9 at
        // 346 - 840 = -494. aItems[0] is achievement 3, so the index is n - 3.
        for (int n = 3; n <= 9; ++n) panel->aItems.push_back(MakeRow(window, n, 346 - 140 * static_cast<float>(n - 3)));

        rt::GameObject* close = kit::MakeTextButton(window, "Close", texts.close, {0, -740}, {420, Theme::buttonHeight},
                                                    kit::PrimaryButton());
        kit::HidesPanel(close, root);
    });
}

}  // namespace veltrane::screens
