#pragma once
// The maker's other apps shown on the information panel: a row of buttons, one per app, each
// opening the app's store page. Where the list comes from is installed at start-up (the
// promotion list read from the online service); until then the list is empty and the row
// hides itself.
#include <functional>
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"

namespace veltrane {

struct OtherApp {
    std::string name;
    std::string link;
};

using OtherAppsSource = std::function<std::vector<OtherApp>()>;
/// True for an http or https address: the only links of the list that are opened.
bool IsWebAddress(const std::string& link);

/// The list's source for the whole run; an empty list by default.
OtherAppsSource& OtherAppsProvider();

/// One app's button: shows the name in its first text, opens the link when clicked.
class OtherAppItem : public rt::Component {
public:
    OtherApp app;
    void SetItem(const OtherApp& other);
    void OpenApp();

protected:
    void OnDestroy() override { clicked.Reset(); }

private:
    rt::Subscription clicked;
};

/// Fills `content` with an item per app that has a name and a web link, `itemSpacing` apart
/// and centred; hides its own object when there is none (and then runs `onEmpty`, so the panel
/// can close the gap).
class OtherAppsRow : public rt::Component {
public:
    rt::TemplatePtr itemTemplate;
    rt::Ref<rt::GameObject> content;
    float itemSpacing = 300;
    std::function<void()> onEmpty;

protected:
    void Start() override;
};

}  // namespace veltrane
