#pragma once
// The picture a game-over share hands over: the board as it stood, with the game's name, the
// mode and the score where the game's controls were. The game-over panel steps aside for the
// one frame the picture is drawn in; the next frame shares the picture (or, when it could not
// be taken, the plain screenshot) and brings the panel back.
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ui/Image.h"

namespace veltrane {

class ShareCard : public rt::Component {
public:
    /// The panel's parts set aside for the picture, and its veil.
    std::vector<rt::Ref<rt::GameObject>> hidden;
    rt::Ref<rt::Component> veil;

    /// Sets the panel's parts and veil aside (brought back after the picture).
    void SetAside(rt::GameObject& panel);
    std::string picture;   ///< the card's file, written with the frame it shows in
    std::string fallback;  ///< the plain screenshot
    std::string message, subject;

protected:
    void Update() override;

private:
    int updates = 0;
};

}  // namespace veltrane
