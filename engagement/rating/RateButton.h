#pragma once
// A "rate us" button of the menus: opens the game's store page at any time; the rating
// record is not touched.
#include "presentation/panels/ButtonAction.h"

namespace veltrane {

class RateButton : public ButtonAction {
public:
    void Rate();

protected:
    void OnClicked() override { Rate(); }
};

}  // namespace veltrane
