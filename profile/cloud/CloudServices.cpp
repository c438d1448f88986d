/*
 * Creates the local backend when first needed, in Awake or in an earlier Backend() call, unless
 * another was installed. Finished requests post to the queue, whose wake asks the world for a
 * frame; Update then runs their handlers.
 */
#include "profile/cloud/CloudServices.h"

#include "profile/cloud/LocalCloudBackend.h"
#include "runtime/GameObject.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"

namespace veltrane::cloud {

rt::Ref<CloudServices> CloudServices::instance;

void CloudServices::Awake() {
    // A refused duplicate stops here, before it sets a wake.
    if (!rt::RegisterSingleInstance(instance, this)) return;
    Object()->MarkSurvive();
    rt::World* world = &GetWorld();
    queue->SetWake([world] { world->RequestFrameFromAnyThread(); });
    if (!backend) backend = std::make_unique<LocalCloudBackend>(queue, GetWorld().Data());
}

CloudBackend& CloudServices::Backend() {
    if (!backend) backend = std::make_unique<LocalCloudBackend>(queue, GetWorld().Data());
    return *backend;
}

void CloudServices::Update() { queue->Drain(); }

void CloudServices::OnDestroy() {
    queue->SetWake(nullptr);  // workers may outlive the world
}

}  // namespace veltrane::cloud
