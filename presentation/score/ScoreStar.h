#pragma once
// A badge that lights up with a burst of particles and a spin. Its first child is the lit face.
#include <string>

#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"
#include "runtime/ui/Animator.h"

namespace veltrane {

class ScoreStar : public rt::Component {
public:
    int minParticleCount = 0;
    /// Exclusive upper bound of the burst size.
    int maxParticleCount = 0;
    rt::Ref<rt::Animator> animator;
    /// The spin animation (a state of the controller); its length is the spin time.
    std::string animationClip = "Spin";
    rt::TemplatePtr myParticle;

    void SetAchived(bool achieved);

protected:
    void Awake() override;

private:
    void Burst();
    rt::Task Spin();
};

}  // namespace veltrane
