#pragma once
// The game screen in the window's shape. A window taller than wide keeps the portrait
// arrangement exactly as authored (the board above the decks); a wider one gets the landscape
// arrangement: the board on one side filling most of the height, the scores, the decks and the
// buttons beside it. It follows resizes as they happen, and a right-to-left language's mirror
// (the board then stands on the right).
//
// On the screen's canvas. Every object that moves between the two is registered with the place
// (and box) it takes in landscape; in portrait it goes back to where it was when the screen was
// built. In landscape the reference surface is wide and the game's own layers (the game panel,
// the flight layer, the hand, the score feedback) are drawn larger, all by the same factor, so
// a dragged piece stays the size of the board's cells; panels opened over the game keep their
// size and fit the height as they do in portrait.
#include <optional>
#include <vector>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Math.h"
#include "runtime/Ref.h"

namespace rt {
class InterfaceScaler;
}

namespace veltrane {

class ShapeLayout : public rt::Component {
public:
    /// The reference surface in landscape (16:10; it grows in width for wider windows) and the
    /// scale of the game's layers there: in their units the window is 1000 high, and the board
    /// with its frame fills 71 % of it.
    static constexpr rt::Vec2 kLandscapeSurface{3072, 1920};
    static constexpr float kLandscapeScale = 1.92f;

    /// The ShapeLayout of the screen `o` is part of (on its root), or null.
    static ShapeLayout* Of(rt::GameObject& o);

    /// In landscape `o` stands at `position` (in its parent's units, as laid out left to right)
    /// and, when given, takes the box `size`.
    void Place(rt::GameObject* o, rt::Vec2 position, std::optional<rt::Vec2> size = std::nullopt);
    /// One of the game's layers: drawn kLandscapeScale times larger in landscape.
    void Enlarge(rt::GameObject* o);

    bool Landscape() const { return landscape; }
    /// Raised when the arrangement changed (true: now landscape).
    rt::EventChannel<bool> changed;

protected:
    void Awake() override;
    void Update() override;

private:
    struct Entry {
        rt::Ref<rt::GameObject> object;
        std::optional<rt::Vec2> position, size;
        bool enlarge = false;
        bool kept = false;  // the authored values below are taken
        rt::Vec3 authoredPosition, authoredScale;
        rt::Vec2 authoredSize;
    };
    Entry& EntryFor(rt::GameObject* o);
    void Keep(Entry& e);
    void Apply();
    void Apply(Entry& e);

    std::vector<Entry> entries;
    bool awake = false;
    bool landscape = false;
    bool appliedMirror = false;
    bool portraitKept = false;
    rt::Ref<rt::InterfaceScaler> scaler;
    rt::Vec3 portraitPosition;
    rt::Vec2 portraitSize, portraitReference;
    float portraitMatch = 1;
    rt::Subscription following;
};

}  // namespace veltrane
