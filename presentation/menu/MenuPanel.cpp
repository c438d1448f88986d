#include "presentation/menu/MenuPanel.h"

#include <stdexcept>

#include "core/grid/Helpers.h"
#include "presentation/menu/UpdateNotice.h"
#include "profile/cloud/CloudServices.h"
#include "runtime/DeviceInfo.h"
#include "runtime/Log.h"
#include "runtime/PreferenceStore.h"
#include "runtime/World.h"

namespace veltrane {

void MenuPanel::CheckGameVersion() {
    const std::string installed = GetWorld().Device().appVersion;
    rt::Log::Info("CheckGameVersion");
    cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get();
    if (!services) return;
    rt::Ref<MenuPanel> self(this);
    services->Backend().GetValue(
        services->Backend().Child("version").Child("android"),
        [self, installed](const cloud::CloudResult<cloud::DataSnapshot>& r) {
            if (!r.Completed()) {
                rt::Log::Error("An error occurred in getting latest app version");
                return;
            }
            if (!r.value.Exists()) return;
            // The operator's text: anything but a version is only logged.
            const std::string latest =
                r.value.value.is_string() ? r.value.value.get<std::string>() : r.value.value.dump();
            rt::Log::Info("Game latest version is " + latest.substr(0, 40) + "  -  installed version is " + installed);
            double mine = 0, online = 0;
            try {
                mine = Helpers::VersionStringToDouble(installed);
                online = Helpers::VersionStringToDouble(latest);
            } catch (const std::exception&) {
                return;
            }
            if (mine > online) {
                rt::Log::Info("myVersion > onlineVersion");
            } else if (mine < online) {
                rt::Log::Info("myVersion < onlineVersion");
                MenuPanel* me = self.Get();
                rt::GameObject* canvas = me ? me->GetWorld().FindWithTag("Canvas") : nullptr;
                if (!me || !me->updatePanel || !canvas) return;
                rt::PreferenceStore& prefs = me->GetWorld().Prefs();
                const std::string shown = latest.substr(0, 20);
                if (prefs.GetString(shownVersionKey) == shown) return;  // seen: "Later" holds for it
                rt::GameObject* panel = me->GetWorld().Instantiate(me->updatePanel, canvas);
                if (auto* notice = panel ? panel->GetComponent<UpdateNotice>() : nullptr) notice->ShowVersion(shown);
                prefs.SetString(shownVersionKey, shown);
                prefs.Flush();
            } else {
                rt::Log::Info("myVersion = onlineVersion");
            }
        });
}

}  // namespace veltrane
