#pragma once
// The rating prompt: some time after the top-players list was prepared it asks the player to
// rate the game, at most once per app version unless the player chose "later". The answers
// are kept per version in "/rateHistory.hst". Lives with the screen that carries it.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engagement/GameLinks.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"
#include "runtime/Template.h"

namespace veltrane {

class RateManager : public rt::Component {
public:
    enum class RateStatus : int32_t {
        Rated = 0,
        Declined = 1,
        Later = 2,
        CanRate = 3,
        Dismissed = 4,
        IOS = 5,
        Raw = 6,
    };

    /// The answers by app version.
    struct RateHistory {
        std::map<std::string, RateStatus> ratedVersion;

        /// {"ratedVersion":{"1.0.4":2,"1.0.5":0}}
        std::string ToJson() const;
        /// None (with the reason in error) when the text is not such a record.
        /// `leftOut` counts the entries that could not be read and were left out.
        static std::optional<RateHistory> FromJson(std::string_view text, std::string& error,
                                                   size_t* leftOut = nullptr);
        /// A record holds one entry per version played; far larger is not one.
        static constexpr size_t kMaxFileBytes = 256u << 10;
    };

    /// The registered one of this world (none until one registers).
    static rt::Ref<RateManager>& Instance(rt::World& world) { return rt::InstanceOf<RateManager>(world); }
    static constexpr const char* rateHistoryFileName = "/rateHistory.hst";

    std::string androidAppUrl = GameLinks::Defaults().storePage;
    float rateDelay = 50;
    rt::TemplatePtr ratePanel;
    rt::Ref<rt::GameObject> activePanel;
    RateHistory rateHistory;

    /// Considers the prompt rateDelay seconds from now; every call schedules its own check.
    void RateGame();
    /// Shows the panel when this version's status is CanRate or Later; while another panel
    /// is open (the game over, the board picture, a replay) the prompt waits, across screens,
    /// until the player is back on a calm screen.
    void RateMyGame();
    /// No panel is open on the screen: nothing the prompt would land on top of.
    bool CalmScreen() const;
    /// Shows the rating panel under "Canvas" unless one is shown.
    void ShowRatePanel();
    void RateAction() { ShowRatePanel(); }
    RateStatus PlayerStatus() const;
    void RateNow();
    void RateLater();
    /// Reads the record file; a damaged one is kept aside as "/rateHistory.hst.damaged".
    void GetRateHistory();
    void SaveRateHistory();

    static const char* StatusName(RateStatus status);

protected:
    void Awake() override;
    void Start() override { GetRateHistory(); }
    /// Shows a waiting prompt once the screen is calm.
    void Update() override;

private:
    const std::string& Version() const;
};

}  // namespace veltrane
