#pragma once
// Fixed promotion: a button with an authored store link, and a slot showing one of several
// such buttons at random each time it is enabled.
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Template.h"

namespace veltrane {

class AppButton : public rt::Component {
public:
    std::string androidLink;
    std::string appName;

    void OpenAppPage();

protected:
    void Start() override;

private:
    rt::Subscription subscription;
};

class DisplayAPromotion : public rt::Component {
public:
    std::vector<rt::TemplatePtr> apps;

    void ShowRandomApp();

protected:
    void OnEnable() override { ShowRandomApp(); }
};

}  // namespace veltrane
