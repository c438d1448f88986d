#include "profile/StartupManager.h"

#include "profile/cloud/CloudServices.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {

void StartupManager::Start() {
    Offline(GetWorld()) = false;
    if (auto* panel = problemPanel.Get()) panel->SetActive(false);
    StartCoroutine(Run());
}

void StartupManager::CheckReady() {
    ready = false;
    problem.clear();
    checking = true;
    if (showLoading) showLoading(true);
    cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get();
    if (!services) {
        checking = false;
        if (showLoading) showLoading(false);
        problem = "no cloud services";
        rt::Log::Error("Cloud services are not ready: " + problem);
        return;
    }
    rt::Ref<StartupManager> self(this);
    services->Backend().CheckReady([self](const cloud::CloudResult<cloud::Nothing>& r) {
        StartupManager* me = self.Get();
        if (!me) return;
        me->checking = false;
        if (r.Completed()) {
            me->ready = true;
            rt::Log::Info("Cloud services are ready");
        } else {
            me->problem = r.error;
            rt::Log::Error(std::string("Cloud services are not ready: ") + cloud::RequestStatusName(r.status) +
                           (r.error.empty() ? "" : " (" + r.error + ")"));
            if (me->showLoading) me->showLoading(false);
            if (auto* panel = me->problemPanel.Get()) {
                panel->SetActive(true);
                panel->SetAsLastSibling();
            }
        }
    });
}

void StartupManager::Retry() {
    if (checking) return;
    if (auto* panel = problemPanel.Get()) panel->SetActive(false);
    CheckReady();
}

void StartupManager::PlayOffline() {
    rt::Log::Info("Playing offline: the online service is not ready");
    Offline(GetWorld()) = true;
    if (auto* panel = problemPanel.Get()) panel->SetActive(false);
    ready = true;
}

rt::Task StartupManager::Run() {
    CheckReady();
    for (;;) {
        if (ready && (!textsReady || textsReady())) {
            rt::Log::Info("Starting with menu....");
            GetWorld().LoadScreen(nextScene);
            co_return;
        }
        co_await rt::WaitNextFrame();
    }
}

}  // namespace veltrane
