#pragma once
// A list of the maker's other apps on a panel: one item per app read from "promotion" (its
// name and its downloaded icon), this app and apps without a web link left out. Hidden while
// there is none to show; rebuilt whenever the list read changes, and shown asks for a fresh
// read, so an app the operator adds appears while the game runs.
#include <functional>
#include <string>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"

namespace veltrane {

class PromotionBuildListofApps : public rt::Component {
public:
    rt::TemplatePtr promoItem;
    rt::Ref<rt::GameObject> content;
    std::string myName = "Veltrane";
    /// When set, the items are laid out in one centred row this far apart.
    float rowSpacing = 0;
    /// Told after every build whether any app is shown (a panel closes or opens the gap).
    std::function<void(bool any)> onShown;

    void PopulateContent();

protected:
    void Start() override;
    void OnDestroy() override { changed.Reset(); }

private:
    rt::Subscription changed;
};

}  // namespace veltrane
