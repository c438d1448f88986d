#pragma once
// Tells the player, once a run, that the game cannot save because the disk is full, in the
// screen's short notice; the game goes on as it was.
#include "presentation/panels/ShareNotice.h"
#include "runtime/Component.h"
#include "runtime/Ref.h"

namespace veltrane {

class SaveTroubleNotice : public rt::Component {
public:
    /// The screen's notice that shows the message.
    rt::Ref<ShareNotice> notice;
    /// Seconds the message stays.
    float showTime = 6.0f;

protected:
    void Update() override;
};

}  // namespace veltrane
