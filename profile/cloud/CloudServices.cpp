#include "profile/cloud/CloudServices.h"

#include "profile/cloud/LocalCloudBackend.h"
#include "profile/cloud/rest/RestCloudBackend.h"
#include "runtime/GameObject.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"

namespace veltrane::cloud {

namespace {

std::unique_ptr<CloudBackend> ChooseBackend(rt::World& world, const std::shared_ptr<MainLoopQueue>& queue,
                                            const rt::DataFolder& data) {
    if (auto online = RestSettings::Choose(CloudServices::CommandLineService(world), data))
        return std::make_unique<RestCloudBackend>(queue, data, std::move(*online));
    return std::make_unique<LocalCloudBackend>(queue, data);
}

}  // namespace

namespace {
struct CommandLineSetting {
    std::string url;
};
}  // namespace

std::string& CloudServices::CommandLineService(rt::World& world) { return world.Local<CommandLineSetting>().url; }

void CloudServices::Awake() {
    if (!rt::RegisterSingleInstance(this)) return;
    Object()->MarkSurvive();
    rt::World* world = &GetWorld();
    queue->SetWake([world] { world->RequestFrameFromAnyThread(); });
    if (!backend) backend = ChooseBackend(GetWorld(), queue, GetWorld().Data());
}

CloudBackend& CloudServices::Backend() {
    if (!backend) backend = ChooseBackend(GetWorld(), queue, GetWorld().Data());
    return *backend;
}

void CloudServices::Update() { queue->Drain(); }

void CloudServices::OnDestroy() {
    queue->SetWake(nullptr);  // workers may outlive the world
}

}  // namespace veltrane::cloud
