#include "app/screens/PracticeOverlay.h"

#include "core/screen/LandscapeArrangement.h"
#include "core/screen/ShapeLayout.h"
#include "presentation/Theme.h"
#include "presentation/kit/Button.h"
#include "presentation/panels/RotationLeftDisplay.h"
#include "presentation/practice/PracticePanel.h"
#include "runtime/ui/Button.h"

namespace veltrane::screens {
namespace {

constexpr float kRowY = -690;   // under the decks' wells, over the bottom bar
constexpr float kSpread = 200;  // either side of the middle
constexpr rt::Vec2 kSize{300, 90};

}  // namespace

void AddPracticePanel(rt::World& world, const GameScreen& screen) {
    rt::GameObject* panel = screen.gamePanel.Get();
    if (!panel) return;
    rt::GameObject* root = world.CreateObject("PracticePanel", panel);
    auto* practice = root->AddComponent<PracticePanel>();
    practice->game = screen.gameController;
    practice->rotations = panel->GetComponentInChildren<RotationLeftDisplay>(true);

    kit::ButtonStyle style = kit::SecondaryButton();
    style.textSize = Theme::captionSize;
    rt::GameObject* undo = kit::MakeTextButton(root, "Undo", "practice_undo", {-kSpread, kRowY}, kSize, style);
    rt::GameObject* coach =
        kit::MakeTextButton(root, "Coach", "practice_coach", {kSpread, kRowY}, kSize, kit::PrimaryButton());
    practice->undoButton = undo->GetComponent<rt::Button>();
    practice->coachButton = coach->GetComponent<rt::Button>();
    rt::Ref<PracticePanel> ref(practice);
    practice->undoButton->onClick.AddListener([ref] {
        if (PracticePanel* p = ref.Get()) p->Undo();
    });
    practice->coachButton->onClick.AddListener([ref] {
        if (PracticePanel* p = ref.Get()) p->ShowCoach();
    });
    if (ShapeLayout* shape = ShapeLayout::Of(*panel)) {
        shape->Place(undo, {landscape::kSideX - landscape::kPracticeSpread, landscape::kPracticeY},
                     landscape::kPracticeButton);
        shape->Place(coach, {landscape::kSideX + landscape::kPracticeSpread, landscape::kPracticeY},
                     landscape::kPracticeButton);
    }
}

}  // namespace veltrane::screens
