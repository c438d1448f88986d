#pragma once
// The main menu's check for a newer version: when the version published in the database is
// newer than this one, the update panel is shown.
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"

namespace veltrane {

class MenuPanel : public rt::Component {
public:
    /// The update notice, created under the canvas when an update is available.
    rt::TemplatePtr updatePanel;

    void CheckGameVersion();

protected:
    void Start() override { CheckGameVersion(); }
};

}  // namespace veltrane
