#pragma once
// A world with the cloud services (their local backend counts the analytics events) and a
// sign-in manager, for the engagement tests.
#include <sstream>
#include <string>
#include <vector>

#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "profile/cloud/LocalCloudBackend.h"
#include "runtime/headless/TestWorld.h"

namespace veltrane::testing {

struct EngagementWorld {
    rt::TestWorld tw;

    EngagementWorld() {
        tw->CreateObject("Cloud")->AddComponent<cloud::CloudServices>();
        tw->CreateObject("Login")->AddComponent<LoginManager>();
        tw->CreateObject("Canvas")->SetTag("Canvas");
        tw.Step();
    }

    void SignIn(const std::string& id) { LoginManager::Instance(tw)->user = cloud::Account{id, "Mira"}; }

    /// The analytics events counted so far, in order.
    std::vector<std::string> Events() {
        std::istringstream lines(tw.Data().Read(cloud::LocalCloudBackend::analyticsFileName).value_or(""));
        std::vector<std::string> names;
        for (std::string line; std::getline(lines, line);) names.push_back(line.substr(line.find(' ') + 1));
        return names;
    }
    const std::vector<std::string>& Opened() { return tw.Platform().openedUrls; }
};

}  // namespace veltrane::testing
