#pragma once
// The authoring-time settings of the game screen: templates, colours, clips, sizes, and hooks
// through which the presentation decorates the objects the builder makes. Defaults() gives a
// screen that plays headlessly and can be drawn and hit-tested as it is.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/deck/Entry.h"
#include "core/screen/ScreenRole.h"
#include "runtime/Audio.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/Template.h"
#include "settings/SoundSFX.h"

namespace veltrane {

struct GameScreenAuthoring {
    /// Board cell (GridCell, Image, collision square on layer 8) per difficulty.
    std::array<rt::TemplatePtr, 3> boardCell;
    /// Numbered cell (GamePiece, Image, value Text, collision box on layer 9, switched off) per difficulty.
    std::array<rt::TemplatePtr, 3> pieceCell;
    rt::TemplatePtr particle;
    /// Panels created under "Canvas": game over (IGameOverView), new achievement
    /// (IAchievementView), and the message shown when no rotation is left.
    rt::TemplatePtr gameOverPanel;
    rt::TemplatePtr achievementPanel;
    rt::TemplatePtr messagePanel;

    rt::Color gridNormal{236, 231, 222, 255};
    rt::Color gridHighlight{255, 214, 120, 255};
    rt::Color rotationActive{255, 170, 60, 255};
    rt::Color rotationInactive{200, 200, 200, 120};
    /// Piece colour per value (index = value, 0 unused).
    std::vector<rt::Color> pieceColors;
    rt::Color pieceTextColor{255, 255, 255, 255};
    std::vector<rt::Color> particalColor;

    /// Side of the board cells' collision squares per difficulty.
    std::array<float, 3> gridColliderSize{80, 90, 105};
    /// Side of a placed piece's collision box. Small, so that a test square (100 units) around
    /// a cell held over a free cell does not reach the pieces resting beside it.
    float pieceColliderSize = 20;
    std::array<Entry, 3> deckEntry{Entry::FromBottom, Entry::FromBottom, Entry::FromBottom};
    bool showHand = false;

    /// Clips of the sound effects: number sounds 1..9 and the effects by SoundSFX value.
    std::vector<rt::AudioClipPtr> numberClips;
    std::array<rt::AudioClipPtr, kSoundEffectCount> effectClips;

    /// Creates the run's managers (difficulty holder, rotation count, local user) when the
    /// screen is opened without them (tools, tests).
    bool createSurvivors = true;
    /// Called for every object the builder makes, with its role, after its logic components
    /// are added.
    std::function<void(rt::GameObject& obj, ScreenRole role)> decorate;

    /// Templates, colours and clip names that work headlessly.
    static GameScreenAuthoring Defaults();
};

}  // namespace veltrane
