#include "profile/cloud/CloudServices.h"

#include "profile/cloud/LocalCloudBackend.h"
#include "profile/cloud/rest/RestCloudBackend.h"
#include "runtime/GameObject.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"

namespace veltrane::cloud {

rt::Ref<CloudServices> CloudServices::instance;

namespace {

std::unique_ptr<CloudBackend> ChooseBackend(const std::shared_ptr<MainLoopQueue>& queue, const rt::DataFolder& data) {
    if (auto online = RestSettings::Choose(CloudServices::CommandLineService(), data))
        return std::make_unique<RestCloudBackend>(queue, data, std::move(*online));
    return std::make_unique<LocalCloudBackend>(queue, data);
}

}  // namespace

std::string& CloudServices::CommandLineService() {
    static std::string url;
    return url;
}

void CloudServices::Awake() {
    if (!rt::RegisterSingleInstance(instance, this)) return;
    Object()->MarkSurvive();
    rt::World* world = &GetWorld();
    queue->SetWake([world] { world->RequestFrameFromAnyThread(); });
    if (!backend) backend = ChooseBackend(queue, GetWorld().Data());
}

CloudBackend& CloudServices::Backend() {
    if (!backend) backend = ChooseBackend(queue, GetWorld().Data());
    return *backend;
}

void CloudServices::Update() { queue->Drain(); }

void CloudServices::OnDestroy() {
    queue->SetWake(nullptr);  // workers may outlive the world
}

}  // namespace veltrane::cloud
