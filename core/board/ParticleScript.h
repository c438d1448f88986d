#pragma once
// One burst particle: drifts towards a random point, turning, shrinking and fading out.
#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/Math.h"
#include "runtime/ui/Image.h"

namespace veltrane {

class ParticleScript : public rt::Component {
public:
    float startScale = 0.1f;
    float initialRotation = 0;
    float finalRotation = 0;
    rt::Vec3 targetLocation;
    rt::Ref<rt::Image> image;

protected:
    void Start() override;

private:
    rt::Task Animate();
};

}  // namespace veltrane
