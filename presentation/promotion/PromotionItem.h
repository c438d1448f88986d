#pragma once
// One promoted app in a list: its name, its icon (downloaded), and a tap that opens its page.
#include "profile/promotion/AppInfo.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Image.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class PromotionItem : public rt::Component {
public:
    rt::Ref<rt::Image> Icon;
    rt::Ref<rt::Text> Name;
    rt::Ref<rt::Button> button;
    AppInfo appInfo;

    void SetItem(const AppInfo& info);
    void OpenApp();

protected:
    void OnDestroy() override { subscription.Reset(); }

private:
    rt::Subscription subscription;
};

/// Logs the analytics event `name` and opens `link` in the browser or store.
void OpenPromotedApp(rt::World& world, const std::string& name, const std::string& link);

}  // namespace veltrane
