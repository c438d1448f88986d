/*
 * Fills in the default look and parts of the game screen: colors, templates for cells, pieces,
 * particles and panels, and sound clips. A template wraps a function that outfits the object
 * handed to it, and those functions capture by value, so they keep working after the authoring has
 * been copied or moved. Order counts in two places: the colors are set before the templates that
 * copy them, and the particle template before the pieces that carry it.
 */
#include "core/screen/GameScreenAuthoring.h"

#include <memory>

#include "core/board/GamePiece.h"
#include "core/board/GridCell.h"
#include "core/board/ParticleScript.h"
#include "core/flow/AchievementNotice.h"
#include "core/flow/GameOverSummary.h"
#include "core/flow/Parameters.h"
#include "runtime/BoxCollider2D.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"
#include "settings/SoundSFX.h"

namespace veltrane {
namespace {

// Adds a child with empty text, as large as its parent is at this moment, so callers set the
// parent's size first.
void AddLabel(rt::GameObject& obj, const std::string& name, float textSize, rt::Color color) {
    rt::GameObject* label = obj.GetWorld().CreateObject(name, &obj);
    label->SetSize(obj.Size());
    label->AddComponent<rt::Text>("", textSize, color)->font = "display";
}

}  // namespace

GameScreenAuthoring GameScreenAuthoring::Defaults() {
    GameScreenAuthoring a;
    // Ten colors, index 0 to 9, handed to each piece as valueColors; a new piece starts with entry
    // 1.
    a.pieceColors = {{0, 0, 0, 255},      {120, 190, 230, 255}, {110, 200, 160, 255}, {240, 200, 90, 255},
                     {240, 150, 90, 255}, {230, 110, 110, 255}, {200, 120, 210, 255}, {130, 130, 220, 255},
                     {90, 90, 110, 255},  {250, 210, 60, 255}};
    a.particalColor = {{250, 210, 60, 255}, {240, 150, 90, 255}, {120, 190, 230, 255}};

    for (int i = 0; i < 3; ++i) {
        const Difficulty d = kAllDifficulties[i];
        const float spacing = Parameters::BoardSpacing(d);
        const float square = a.gridColliderSize[static_cast<size_t>(i)];
        const rt::Color normal = a.gridNormal, lit = a.gridHighlight;
        // Stored by the index of the difficulty in kAllDifficulties, which BuildGameScreen relies
        // on when it gives each board its template.
        a.boardCell[static_cast<size_t>(i)] =
            rt::MakeTemplate("gridCell", [spacing, square, normal, lit](rt::GameObject& o) {
                // Slightly smaller than the spacing, so neighbors do not touch: a spacing of 100
                // gives a cell of 96. The collider has a size of its own, taken per difficulty
                // from gridColliderSize.
                o.SetSize({spacing - 4, spacing - 4});
                o.AddComponent<rt::Image>(normal, "", 10.0f);
                o.AddComponent<rt::BoxCollider2D>(rt::Vec2{square, square}, 8);
                auto* cell = o.AddComponent<GridCell>();
                cell->normalColor = normal;
                cell->hlColor = lit;
            });
    }

    // Calling front needs at least one entry, so particalColor must not be empty here.
    const rt::Color particleColor = a.particalColor.front();
    a.particle = rt::MakeTemplate("particle", [particleColor](rt::GameObject& o) {
        o.SetSize({24, 24});
        o.blocksPointer = false;
        auto* img = o.AddComponent<rt::Image>(particleColor, "", 12.0f);
        img->raycastTarget = false;
        o.AddComponent<ParticleScript>();
    });

    for (int i = 0; i < 3; ++i) {
        const Difficulty d = kAllDifficulties[i];
        const float spacing = Parameters::BoardSpacing(d);
        const float box = a.pieceColliderSize;
        const auto colors = a.pieceColors;
        const auto burst = a.particalColor;
        // Copied into the piece template, so the particle template must exist by now; made after
        // this loop, it would not reach the pieces.
        const auto particle = a.particle;
        const rt::Color textColor = a.pieceTextColor;
        a.pieceCell[static_cast<size_t>(i)] = rt::MakeTemplate("piece", [=](rt::GameObject& o) {
            // Two units less than the board cell: with a spacing of 100 the piece is 94 against
            // 96, and the label's text size is 55.
            o.SetSize({spacing - 6, spacing - 6});
            // With fewer than two colors there is no entry 1, so a default color is used instead
            // of reading past the end.
            o.AddComponent<rt::Image>(colors.size() > 1 ? colors[1] : rt::Color{}, "", 12.0f);
            AddLabel(o, "Value", spacing * 0.55f, textColor);
            // Off while the cell sits in a deck; a placed or restored cell switches it on.
            o.AddComponent<rt::BoxCollider2D>(rt::Vec2{box, box}, 9)->SetEnabled(false);
            auto* piece = o.AddComponent<GamePiece>();
            piece->myParticle = particle;
            piece->particalColor = burst;
            piece->valueColors = colors;
        });
    }

    a.gameOverPanel = rt::MakeTemplate("GameOverPanel", [](rt::GameObject& o) {
        o.SetSize({900, 900});
        // An alpha of 240 out of 255 lets a little of the screen behind show through.
        o.AddComponent<rt::Image>(rt::Color{255, 255, 255, 240}, "", 30.0f);
        AddLabel(o, "FinalScore", 120, {40, 40, 60, 255});
        o.AddComponent<GameOverSummary>();
    });
    a.achievementPanel = rt::MakeTemplate("AchievementPanel", [](rt::GameObject& o) {
        o.SetSize({700, 300});
        o.AddComponent<rt::Image>(rt::Color{255, 255, 255, 240}, "", 30.0f);
        AddLabel(o, "Achievement", 100, {40, 40, 60, 255});
        o.AddComponent<AchievementNotice>();
    });
    // Unlike the two panels above, this one gets no script component, just a background and an
    // empty label.
    a.messagePanel = rt::MakeTemplate("MessagePanel", [](rt::GameObject& o) {
        o.SetSize({800, 400});
        o.AddComponent<rt::Image>(rt::Color{255, 255, 255, 240}, "", 30.0f);
        AddLabel(o, "Message", 48, {40, 40, 60, 255});
    });

    // Number n is stored at index n - 1, so the clip number_7 is entry 6.
    for (int n = 1; n <= 9; ++n) a.numberClips.push_back(rt::MakeClip("number_" + std::to_string(n)));
    // Placed by enum value, so the order of kSoundEffects does not matter.
    for (const SoundEffect& e : kSoundEffects)
        a.effectClips[static_cast<size_t>(e.effect)] = rt::MakeClip(std::string("sfx_") + e.stem);
    return a;
}

}  // namespace veltrane
