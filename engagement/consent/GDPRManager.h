#pragma once
// The privacy consent: asked once, before the main menu first opens, whether advertising may
// be personalised. The answer is kept in "/statusGDPR.gdpr" and handed to the rewarded-video
// service when it starts; later runs read it back and do not ask again.
#include <map>
#include <string>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"
#include "runtime/Template.h"

namespace veltrane {

class GDPRManager : public rt::Component {
public:
    /// The loaded record: one answer per key; the game uses "status".
    struct StatusGDPR {
        std::map<std::string, bool> consentStatus;
    };

    /// The registered one of this world (none until one registers).
    static rt::Ref<GDPRManager>& Instance(rt::World& world) { return rt::InstanceOf<GDPRManager>(world); }
    static constexpr const char* fileName = "/statusGDPR.gdpr";

    /// The consent step is done for this run.
    bool gdprProcessed() const { return processed; }
    /// Raised once, when the consent step becomes processed.
    rt::EventChannel<> processedEvent;
    const std::string status = "status";
    /// The consent panel, created under the canvas when there is no answer yet.
    rt::TemplatePtr panelGDPR;
    /// The current answer: true when the player consented.
    bool consentStatus = false;
    StatusGDPR statusGDPR;

    /// Runs the consent step: the stored answer, or the panel.
    void CheckGDPR();
    void SelectionMade(bool selection) { consentStatus = selection; }
    /// Records and applies the current answer.
    void GDPRClose();
    void GetStatusGDPR();
    void SaveStatusGDPR();

    /// The record's JSON text: {"consentStatus":{"status":true}}.
    static std::string ToJson(const StatusGDPR& record);
    /// False when the text is not such a record.
    static bool FromJson(const std::string& text, StatusGDPR& out);

protected:
    void Awake() override;

private:
    void MarkProcessed();
    bool processed = false;
};

}  // namespace veltrane
