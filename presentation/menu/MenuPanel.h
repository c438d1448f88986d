#pragma once
// The main menu's check for a newer version: when the version published in the database is
// newer than this one, the update panel is shown with its number — once per new version, so
// "Later" holds until the operator publishes another.
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"

namespace veltrane {

class MenuPanel : public rt::Component {
public:
    /// The update notice, created under the canvas when an update is available.
    rt::TemplatePtr updatePanel;
    /// Preference holding the newest version the notice was shown for.
    static constexpr const char* shownVersionKey = "updateNoticeVersion";

    void CheckGameVersion();

protected:
    void Start() override { CheckGameVersion(); }
};

}  // namespace veltrane
