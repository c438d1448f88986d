#pragma once
// The manager that owns the cloud backend for the whole run and runs its completions on the
// main loop: it survives screen changes and drains the queue in its Update.
#include <memory>

#include "profile/cloud/CloudBackend.h"
#include "profile/cloud/MainLoopQueue.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"

namespace veltrane::cloud {

class CloudServices : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<CloudServices>& Instance(rt::World& world) { return rt::InstanceOf<CloudServices>(world); }

    /// The backend; the local one in the data folder unless another was installed.
    CloudBackend& Backend();
    /// Installs a backend built on Queue() (before or after Awake).
    void SetBackend(std::unique_ptr<CloudBackend> b) { backend = std::move(b); }
    const std::shared_ptr<MainLoopQueue>& Queue() const { return queue; }
    /// The online service given on the command line; empty: the data folder's setting, else
    /// the embedded local service.
    static std::string& CommandLineService(rt::World& world);

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<MainLoopQueue> queue = std::make_shared<MainLoopQueue>();
    std::unique_ptr<CloudBackend> backend;
};

}  // namespace veltrane::cloud
