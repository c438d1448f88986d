#include "engagement/rating/RateManager.h"

#include <nlohmann/json.hpp>

#include "presentation/panels/PanelDisplayControl.h"
#include "runtime/DataFolder.h"
#include "runtime/JsonLimits.h"
#include "runtime/Log.h"
#include "runtime/Platform.h"
#include "runtime/SingleInstance.h"
#include "runtime/World.h"
#include "runtime/ui/BackKeyTarget.h"

namespace veltrane {

const char* RateManager::StatusName(RateStatus status) {
    switch (status) {
        case RateStatus::Rated: return "Rated";
        case RateStatus::Declined: return "Declined";
        case RateStatus::Later: return "Later";
        case RateStatus::CanRate: return "CanRate";
        case RateStatus::Dismissed: return "Dismissed";
        case RateStatus::IOS: return "IOS";
        case RateStatus::Raw: return "Raw";
    }
    return "Unknown";
}

// Statuses are written as their numbers, so the values of the enum are part of the file format and
// must not be renumbered.
std::string RateManager::RateHistory::ToJson() const {
    nlohmann::ordered_json versions = nlohmann::ordered_json::object();
    for (const auto& [version, status] : ratedVersion) versions[version] = static_cast<int32_t>(status);
    nlohmann::ordered_json record;
    record["ratedVersion"] = versions;
    return record.dump();
}

std::optional<RateManager::RateHistory> RateManager::RateHistory::FromJson(std::string_view text, std::string& error,
                                                                           size_t* leftOut) {
    const auto read = rt::ParseJson<nlohmann::json>(text, {kMaxFileBytes, 4}, error);
    if (!read) return std::nullopt;
    const nlohmann::json& parsed = *read;
    if (!parsed.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    RateHistory history;
    const auto it = parsed.find("ratedVersion");
    // A missing or null key counts as an empty history and not as damage, so such a file is not
    // set aside.
    if (it == parsed.end() || it->is_null()) return history;
    if (!it->is_object()) {
        error = "ratedVersion is not an object";
        return std::nullopt;
    }
    for (const auto& [version, value] : it->items()) {
        // The type test comes first because get throws on a value such as a string. The range is
        // tested in 64 bits before the narrowing below, or 4294967296 would wrap to 0 and pass as
        // Rated.
        if (!value.is_number_integer() || value.get<int64_t>() < 0 ||
            value.get<int64_t>() > static_cast<int64_t>(RateStatus::Raw)) {
            rt::Log::Error("rate history: the status of version " + version.substr(0, 64) +
                           " is not a known status; left out");
            if (leftOut) ++*leftOut;
            continue;
        }
        history.ratedVersion[version] = static_cast<RateStatus>(value.get<int32_t>());
    }
    return history;
}

void RateManager::Awake() { rt::RegisterSingleInstance(this); }

const std::string& RateManager::Version() const { return GetWorld().Device().appVersion; }

void RateManager::GetRateHistory() {
    rateHistory = RateHistory{};
    rt::DataFolder& data = GetWorld().Data();
    auto read = data.ReadChecked(rateHistoryFileName, RateHistory::kMaxFileBytes);
    // No file is the normal state before the first answer: the record stays empty and nothing is
    // logged.
    if (read.status == rt::safefile::ReadStatus::Missing) return;
    std::string error = "the file cannot be read: " + read.error;
    // A failed read and a text that FromJson refuses both fall out of this block to the set-aside
    // below.
    if (read) {
        size_t leftOut = 0;
        if (auto history = RateHistory::FromJson(read.bytes, error, &leftOut)) {
            rateHistory = std::move(*history);
            // The next answer rewrites the record without them: keep the file as it was first.
            if (leftOut > 0) data.KeepCopy(rateHistoryFileName, std::to_string(leftOut) + " versions left out");
            return;
        }
    }
    // Kept for inspection; the next answer writes a fresh record.
    data.SetAside(rateHistoryFileName, error);
    rt::Log::Error(std::string("GetRateHistory: ") + rateHistoryFileName + " is damaged (" + error +
                   "); starting with an empty record");
}

void RateManager::SaveRateHistory() {
    rt::Log::Info("SaveRateHistory");
    GetWorld().Data().Write(rateHistoryFileName, rateHistory.ToJson());
}

RateManager::RateStatus RateManager::PlayerStatus() const {
    RateStatus status = RateStatus::CanRate;
    // A version without an entry stays at CanRate, so after an app update the prompt is possible
    // again even if the last version was rated.
    const auto it = rateHistory.ratedVersion.find(Version());
    if (it != rateHistory.ratedVersion.end()) {
        status = it->second;
        rt::Log::Info("the rate history holds version " + Version());
    }
    rt::Log::Info("application version  " + Version() + "  status" + StatusName(status));
    return status;
}

void RateManager::RateGame() {
    // The component may be gone when the delay ends, so the callback holds a Ref and looks it up
    // again instead of keeping a bare pointer.
    rt::Ref<RateManager> self(this);
    Invoke(
        [self] {
            if (auto* me = self.Get()) me->RateMyGame();
        },
        rateDelay);
}

namespace {

/// A prompt that came due while a panel was open; kept by the world so that it outlives the
/// screen it came due on (the game over usually ends with a change of screen).
struct WaitingPrompt {
    bool waiting = false;
};

}  // namespace

void RateManager::RateMyGame() {
    const RateStatus status = PlayerStatus();
    if (status != RateStatus::CanRate && status != RateStatus::Later) return;
    if (!CalmScreen()) {
        if (!GetWorld().Local<WaitingPrompt>().waiting) rt::Log::Info("the rating prompt waits for a calm screen");
        GetWorld().Local<WaitingPrompt>().waiting = true;
        return;
    }
    ShowRatePanel();
}

bool RateManager::CalmScreen() const {
    // Every panel of the game takes the back key or slides in; the consent, which lets the key
    // through, slides in too.
    rt::World& w = GetWorld();
    return !w.FindComponent<rt::BackKeyTarget>() && !w.FindComponent<PanelDisplayControl>();
}

void RateManager::Update() {
    WaitingPrompt& prompt = GetWorld().Local<WaitingPrompt>();
    if (!prompt.waiting || activePanel || !CalmScreen()) return;
    prompt.waiting = false;
    RateMyGame();
}

void RateManager::ShowRatePanel() {
    // Several delayed checks can be pending at once; a later one must not stack a second panel on
    // the first.
    if (activePanel || !ratePanel) return;
    rt::GameObject* canvas = GetWorld().FindWithTag("Canvas");
    if (!canvas) return;
    activePanel = GetWorld().Instantiate(ratePanel, canvas);
}

void RateManager::RateNow() {
    // Replaces an earlier Later for this version. The record is written before the store page
    // opens, since the system may end the app once another one is in front.
    rateHistory.ratedVersion[Version()] = RateStatus::Rated;
    SaveRateHistory();
    GetWorld().Platform().OpenUrl(androidAppUrl);
}

void RateManager::RateLater() {
    rateHistory.ratedVersion[Version()] = RateStatus::Later;
    SaveRateHistory();
}

}  // namespace veltrane
