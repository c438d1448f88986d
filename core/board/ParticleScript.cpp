#include "core/board/ParticleScript.h"

#include "core/flow/Parameters.h"
#include "runtime/GameObject.h"
#include "runtime/World.h"

namespace veltrane {

void ParticleScript::Start() {
    const Parameters& p = Parameters::Current(GetWorld());
    if (!image) image = Object()->GetComponent<rt::Image>();
    const float x = Rand().Range(-p.maxTargetRange, p.maxTargetRange);
    const float y = Rand().Range(-p.maxTargetRange, p.maxTargetRange);
    targetLocation = Object()->LocalPosition() + rt::Vec3{x, y, 0};
    initialRotation = static_cast<float>(Rand().Range(0, 360));
    finalRotation = static_cast<float>(Rand().Range(0, 360));
    startScale = Rand().Range(p.minParticleScale, p.maxParticleScale);
    StartCoroutine(Animate());
}

rt::Task ParticleScript::Animate() {
    const float lifeTime = Parameters::Current(GetWorld()).particleLifeTime;
    if (!GetWorld().AnimationsNeedFrames()) {
        // Nobody watches (the simulator): only the end of the particle matters.
        co_await rt::WaitSeconds(lifeTime > 0 ? lifeTime : 1);
        GetWorld().Destroy(Object());
        co_return;
    }
    const rt::Color clear{255, 255, 255, 0};
    float t = 0;
    while (true) {
        t += DeltaTime() / (lifeTime > 0 ? lifeTime : 1);
        const float k = rt::Clamp01(t);
        rt::GameObject* obj = Object();
        obj->SetLocalPosition(rt::Lerp(obj->LocalPosition(), targetLocation, k));
        obj->SetLocalRotation(initialRotation + rt::DeltaAngle(initialRotation, finalRotation) * k);
        obj->SetLocalScale(rt::Lerp(startScale, 0.0f, k));
        if (rt::Image* img = image.Get()) img->color = rt::LerpColor(img->color, clear, t / 3);
        co_await rt::WaitNextFrame();
        if (t >= 1) {
            GetWorld().Destroy(Object());
            co_return;
        }
    }
}

}  // namespace veltrane
