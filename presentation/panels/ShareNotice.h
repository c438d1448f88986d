#pragma once
// Tells the player where a share went: "copied" for a text on the clipboard, the file for a
// saved picture. It listens to the share sheet while enabled and shows a short-lived notice,
// made from its template under "Canvas", kept over the panels opened after it; a new share
// replaces the notice shown.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/ShareSheet.h"
#include "runtime/Template.h"

namespace veltrane {

class ShareNotice : public rt::Component {
public:
    /// The notice; its first text receives the message, a text named "Place" where it went.
    rt::TemplatePtr noticeTemplate;
    /// Seconds the notice stays.
    float showTime = 2.5f;
    rt::Ref<rt::GameObject> shown;

    void Show(const rt::ShareOutcome& outcome);
    /// Shows a message (and a place on a line of its own) for `seconds` (0: showTime); a long
    /// message wraps rather than shrinks.
    void ShowMessage(const std::string& message, const std::string& place = {}, float seconds = 0, bool wrap = false);
    /// The message of an outcome in the interface language; empty when nothing was handed over.
    static std::string MessageFor(rt::World& world, const rt::ShareOutcome& outcome);

protected:
    void OnEnable() override;
    void OnDisable() override { listening.Reset(); }

private:
    rt::Subscription listening;
};

}  // namespace veltrane
