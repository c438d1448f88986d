#pragma once
// A themed image: in the night look its night picture is laid over its own picture and, when
// a night colour is given, it takes that colour; the day look restores its own.
#include <optional>
#include <string>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Math.h"

namespace veltrane {

class GamePanelBackGround : public rt::Component {
public:
    GamePanelBackGround() = default;
    GamePanelBackGround(std::string sprite, std::optional<rt::Color> night)
        : nightSprite(std::move(sprite)), nightColor(night) {}

    std::string nightSprite;
    /// The image's colour in the night look; its own colour is kept for the day look.
    std::optional<rt::Color> nightColor;
    bool myState = false;

    void SetMyState();

protected:
    void Start() override;

private:
    rt::Subscription nightChanged;

private:
    rt::Color dayColor;
};

}  // namespace veltrane
