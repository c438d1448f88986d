#pragma once
// The practice game's own controls on the game screen: "Undo" takes the last whole move back,
// "Coach" shows the coach's move for the decks in hand on the board, with the cascade preview
// the player's own drag shows (whatever the preview setting: the player asked for it). The
// hint stays until the player picks a piece up, or the move is taken back.
#include <memory>
#include <optional>
#include <vector>

#include "core/coach/Coach.h"
#include "core/grid/XY.h"
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Button.h"

namespace veltrane {

class GameController;
class RotationLeftDisplay;

class PracticePanel : public rt::Component {
public:
    rt::Ref<GameController> game;
    rt::Ref<rt::Button> undoButton;
    rt::Ref<rt::Button> coachButton;
    /// The screen's rotation counter: in practice it shows the practice game's own allowance.
    rt::Ref<RotationLeftDisplay> rotations;

    bool Undo();
    /// Shows the coach's move; false when there is none (between moves only, game not over).
    bool ShowCoach();
    /// The coach's move last shown, while it is shown.
    const std::optional<rules::Move>& Hint() const { return hint; }

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ClearHint();
    /// The piece's numbers over the cells it would take, faint, so the hint says which piece.
    void ShowGhost(const std::vector<XY>& cells, const std::vector<int>& values);
    void ClearGhost();

    std::unique_ptr<coach::Coach> coach;
    rt::Ref<rt::GameObject> ghost;
    rt::Subscription hover;
    std::optional<rules::Move> hint;
    /// The number of moves played when the hint was shown: a move played since ends it.
    size_t hintAt = 0;
};

}  // namespace veltrane
