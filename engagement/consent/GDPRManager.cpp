#include "engagement/consent/GDPRManager.h"

#include <nlohmann/json.hpp>

#include "profile/cloud/CloudServices.h"
#include "rewards/DealManager.h"
#include "runtime/DataFolder.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"

namespace veltrane {

void GDPRManager::Awake() {
    if (!rt::RegisterSingleInstance(this)) return;
    Object()->MarkSurvive();
}

std::string GDPRManager::ToJson(const StatusGDPR& record) {
    nlohmann::json answers = nlohmann::json::object();
    for (const auto& [key, value] : record.consentStatus) answers[key] = value;
    return nlohmann::json{{"consentStatus", answers}}.dump();
}

bool GDPRManager::FromJson(const std::string& text, StatusGDPR& out) {
    const auto j = nlohmann::json::parse(text, nullptr, false);
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and fails the next check.
    if (!j.is_object()) return false;
    auto answers = j.find("consentStatus");
    if (answers == j.end() || !answers->is_object()) return false;
    StatusGDPR record;
    for (const auto& [key, value] : answers->items()) {
        // One answer that is not true or false refuses the whole record, so 1 does not count as
        // consent. The caller's record is assigned only after the loop.
        if (!value.is_boolean()) return false;
        record.consentStatus[key] = value.get<bool>();
    }
    out = std::move(record);
    return true;
}

void GDPRManager::GetStatusGDPR() {
    statusGDPR = StatusGDPR{};
    auto text = GetWorld().Data().Read(fileName);
    if (!text || !FromJson(*text, statusGDPR)) {
        statusGDPR = StatusGDPR{};
        rt::Log::Info("gdpr file not found");
    }
}

void GDPRManager::SaveStatusGDPR() {
    rt::Log::Info("SaveStatusGDPR");
    if (!GetWorld().Data().Write(fileName, ToJson(statusGDPR)))
        rt::Log::Error(std::string("SaveStatusGDPR: cannot write ") + fileName);
}

void GDPRManager::CheckGDPR() {
    GetStatusGDPR();
    auto it = statusGDPR.consentStatus.find(status);
    if (it == statusGDPR.consentStatus.end()) {
        rt::Log::Info("showing gdpr panel");
        rt::GameObject* canvas = GetWorld().FindWithTag("Canvas");
        if (panelGDPR && canvas) {
            GetWorld().Instantiate(panelGDPR, canvas);
        } else {
            // Nobody could answer: go on as without consent rather than wait for good.
            rt::Log::Error("CheckGDPR: no consent panel or no canvas; going on without consent");
            GDPRClose();
        }
        return;
    }
    consentStatus = it->second;
    if (DealManager* deals = DealManager::Instance(GetWorld()).Get()) deals->StartAds(consentStatus);
    MarkProcessed();
}

void GDPRManager::GDPRClose() {
    statusGDPR.consentStatus[status] = consentStatus;
    if (cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get())
        services->Backend().LogEvent(std::string("GDPR_") + (consentStatus ? "True" : "False"));
    SaveStatusGDPR();
    if (DealManager* deals = DealManager::Instance(GetWorld()).Get()) deals->StartAds(consentStatus);
    MarkProcessed();
}

void GDPRManager::MarkProcessed() {
    if (processed) return;
    processed = true;
    processedEvent.Invoke();
}

}  // namespace veltrane
