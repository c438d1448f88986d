#pragma once
// On the update panel: where it shows the number of the new version.
#include <string>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "settings/LocalizedText.h"

namespace veltrane {

class UpdateNotice : public rt::Component {
public:
    /// The "Version {0}" line.
    rt::Ref<LocalizedText> versionLine;

    void ShowVersion(const std::string& version) {
        if (LocalizedText* line = versionLine.Get()) line->SetArgs({version});
    }
};

}  // namespace veltrane
