/*
 * Fills a row with one button per promoted app. The row asks the installed source for the list
 * once, in Start, drops unusable entries, and hands each remaining app to its item, which opens
 * the link on a click.
 */
#include "engagement/sharing/OtherApps.h"

#include "profile/cloud/Analytics.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/World.h"
#include "runtime/ui/Button.h"
#include "runtime/ui/Text.h"

namespace veltrane {

bool IsWebAddress(const std::string& link) { return link.rfind("https://", 0) == 0 || link.rfind("http://", 0) == 0; }

OtherAppsSource& OtherAppsProvider() {
    // Callers get a reference to the one static source, so assigning to it installs a new source
    // for rows that start later.
    static OtherAppsSource source = [] { return std::vector<OtherApp>{}; };
    return source;
}

void OtherAppItem::SetItem(const OtherApp& other) {
    app = other;
    if (auto* text = Object()->GetComponentInChildren<rt::Text>(true)) text->text = app.name;
    auto* button = Object()->GetComponent<rt::Button>();
    if (!button) return;
    rt::Ref<OtherAppItem> self(this);
    clicked = button->onClick.Subscribe([self] {
        if (auto* me = self.Get()) me->OpenApp();
    });
}

void OtherAppItem::OpenApp() {
    cloud::SendAnalyticsEvent(app.name);
    GetWorld().Platform().OpenUrl(app.link);
}

void OtherAppsRow::Start() {
    std::vector<OtherApp> apps;
    // Calling an empty std::function throws, so an unset source counts as an empty list.
    if (const OtherAppsSource& source = OtherAppsProvider()) apps = source();
    std::erase_if(apps, [](const OtherApp& a) {
        if (a.name.empty() || a.link.empty()) return true;
        // The list comes from the online service: only web pages are opened from it.
        if (!IsWebAddress(a.link)) {
            rt::Log::Error("other apps: the link of " + a.name + " is not a web address; left out");
            return true;
        }
        return false;
    });
    rt::GameObject* row = content.Get();
    if (apps.empty() || !itemTemplate || !row) {
        Object()->SetActive(false);
        if (onEmpty) onEmpty();
        return;
    }
    // Three apps at spacing 300 start at -300 and land on -300, 0 and 300. The list is not empty
    // here, so size() - 1 cannot wrap.
    const float first = -itemSpacing * static_cast<float>(apps.size() - 1) / 2;
    for (size_t i = 0; i < apps.size(); ++i) {
        rt::GameObject* item = GetWorld().Instantiate(itemTemplate, row);
        item->SetLocalPosition({first + itemSpacing * static_cast<float>(i), 0, 0});
        if (auto* script = item->GetComponent<OtherAppItem>()) script->SetItem(apps[i]);
    }
}

}  // namespace veltrane
