#include "profile/promotion/PromotionController.h"

#include "profile/LoginManager.h"
#include "profile/cloud/CloudServices.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/SingleInstance.h"

namespace veltrane {

void PromotionController::Awake() {
    if (!rt::RegisterSingleInstance(this)) return;
    Object()->MarkSurvive();
}

void PromotionController::Start() { StartCoroutine(WaitForSignIn()); }

namespace {
bool MayRead(LoginStatus s) { return s != LoginStatus::Default && s != LoginStatus::NotSignedIn; }
}  // namespace

rt::Task PromotionController::WaitForSignIn() {
    // The sign-in manager comes with the sign-in screen, a few frames after this one; from then
    // on its announcement wakes the read, so the sign-in screen itself asks for no frames.
    while (!LoginManager::Instance(GetWorld())) co_await rt::WaitNextFrame();
    LoginManager* login = LoginManager::Instance(GetWorld()).Get();
    if (MayRead(login->loginStatus)) {
        if (!appInfos) GetAppInfos();
        co_return;
    }
    if (!login->loginEvent) co_return;
    signInSubscription = login->loginEvent->Subscribe([this](LoginStatus status) {
        if (!MayRead(status)) return;
        signInSubscription = {};
        if (!appInfos) GetAppInfos();
    });
}

void PromotionController::GetAppInfos() {
    cloud::CloudServices* services = cloud::CloudServices::Instance(GetWorld()).Get();
    if (!services || reading) return;
    reading = true;
    lastRead = GetWorld().Time();
    rt::Ref<PromotionController> self(this);
    services->Backend().GetValue(
        services->Backend().Child("promotion"), [self](const cloud::CloudResult<cloud::DataSnapshot>& r) {
            PromotionController* me = self.Get();
            if (!me) return;
            me->reading = false;
            if (!r.Completed()) {
                rt::Log::Error("error getting appinfos: " + r.error);
                return;
            }
            std::vector<AppInfo> list;
            for (const auto& child : r.value.children) list.push_back(AppInfo::FromSnapshot(child));
            const bool changed = !me->appInfos || *me->appInfos != list;
            me->appInfos = std::move(list);
            if (!changed) return;
            rt::Log::Info("appinfos received count is " + std::to_string(me->appInfos->size()));
            me->appInfosChanged.Invoke();
        });
}

void PromotionController::Refresh() {
    // The first read waits for the sign-in (Start); this one only reads again.
    if (!lastRead || GetWorld().Time() - *lastRead < refreshSeconds) return;
    GetAppInfos();
}

std::vector<AppInfo> PromotedApps(rt::World& world) {
    PromotionController* c = PromotionController::Instance(world).Get();
    return c && c->appInfos ? *c->appInfos : std::vector<AppInfo>{};
}

}  // namespace veltrane
