#include "presentation/promotion/PromotionItem.h"

#include "profile/PlayerName.h"
#include "profile/cloud/CloudServices.h"
#include "profile/promotion/IconDownload.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/World.h"

namespace veltrane {

void OpenPromotedApp(rt::World& world, const std::string& name, const std::string& link) {
    rt::Log::Info(link);
    // The operator's data: only web addresses are handed to the desktop, never a file or a
    // program's own scheme.
    if (link.rfind("https://", 0) != 0 && link.rfind("http://", 0) != 0) {
        rt::Log::Error("Promotion link not opened: not a web address");
        return;
    }
    if (cloud::CloudServices* services = cloud::CloudServices::Instance(world).Get())
        services->Backend().LogEvent(name);
    world.Platform().OpenUrl(link);
}

void PromotionItem::SetItem(const AppInfo& info) {
    appInfo = info;
    // The operator's data, shown as plain text like a player's name.
    if (rt::Text* t = Name.Get()) t->text = CleanPlayerName(info.Name.value_or(""), 40);
    if (info.Icon && !info.Icon->empty()) {
        rt::Ref<PromotionItem> self(this);
        IconDownload::Fetch(GetWorld(), *info.Icon, [self](const std::string& path, const std::string& error) {
            PromotionItem* me = self.Get();
            if (!me) return;
            if (path.empty()) {
                rt::Log::Error("Promotion icon not loaded: " + error);
                return;
            }
            if (rt::Image* icon = me->Icon.Get()) icon->sprite = "file:" + path;
        });
    }
    if (rt::Button* b = button.Get()) subscription = b->onClick.Subscribe([this] { OpenApp(); });
}

void PromotionItem::OpenApp() { OpenPromotedApp(GetWorld(), appInfo.Name.value_or(""), appInfo.Link.value_or("")); }

}  // namespace veltrane
