#pragma once
// A "rate us" button of the menus: opens the game's store page at any time; the rating
// record is not touched.
#include <string>

#include "engagement/GameLinks.h"
#include "runtime/Component.h"
#include "runtime/EventChannel.h"

namespace veltrane {

class RateButton : public rt::Component {
public:
    void Rate();

protected:
    void OnEnable() override;
    void OnDisable() override { clicked.Reset(); }

private:
    rt::Subscription clicked;
};

}  // namespace veltrane
