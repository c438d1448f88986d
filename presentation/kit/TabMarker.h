#pragma once
// The accent bar under the chosen tab of a tabbed panel (the achievements' difficulties, the
// statistics' modes): it slides from tab to tab as the panel shows another page.
#include <functional>
#include <vector>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"

namespace veltrane::kit {

class TabMarker : public rt::Component {
public:
    rt::Ref<rt::GameObject> marker;
    /// The tabs' centres, in the window's units.
    std::vector<float> tabX;
    /// The tab shown when the panel starts (the panel may be told its page after it is made).
    std::function<int()> current;
    /// The panel's "page shown" event, kept as long as the marker; it calls Show.
    rt::Subscription follow;

    /// Slides the bar under tab i; an index outside the tabs leaves it where it is.
    void Show(int tab);

protected:
    void Start() override;
};

/// The bar (width wide, at height y under the first tab) and its TabMarker on window.
TabMarker* MakeTabMarker(rt::GameObject* window, std::vector<float> tabX, float y, float width);

}  // namespace veltrane::kit
