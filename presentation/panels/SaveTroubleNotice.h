#pragma once
// Tells the player, once a run, that the game cannot save because the disk is full: a short
// notice over the screen, made from its template under "Canvas"; the game goes on as it was.
#include "runtime/Component.h"
#include "runtime/Template.h"

namespace veltrane {

class SaveTroubleNotice : public rt::Component {
public:
    /// The notice; its first text receives the message.
    rt::TemplatePtr noticeTemplate;
    /// Seconds the notice stays.
    float showTime = 6.0f;

protected:
    void Update() override;
};

}  // namespace veltrane
