#include "presentation/replay/EntryReplay.h"

#include "core/replay/ReplayCodec.h"
#include "core/types/DailyDeal.h"
#include "formats/base64/Base64.h"
#include "profile/cloud/CloudServices.h"
#include "runtime/Log.h"

namespace veltrane {

void FetchEntryReplay(rt::World& world, const std::string& board, const std::string& uid,
                      std::function<void(std::shared_ptr<const Replay>)> done) {
    cloud::CloudServices* services = cloud::CloudServices::Instance(world).Get();
    if (!services) return done(nullptr);
    cloud::CloudBackend& backend = services->Backend();
    const cloud::DatabaseReference where = backend.Root().Child(kLeaderboardReplays).ChildPath(board).Child(uid);
    backend.GetValue(where, [done, what = where.PathText()](const cloud::CloudResult<cloud::DataSnapshot>& r) {
        if (!r.Completed() || !r.value.value.is_string()) {
            rt::Log::Error("Watch: no replay at " + what + (r.Completed() ? std::string() : ": " + r.error));
            return done(nullptr);
        }
        std::optional<std::string> bytes = base64::Decode(r.value.value.get_ref<const std::string&>(), kMaxReplayBytes);
        ReplayDecodeResult decoded = bytes ? DecodeReplay(*bytes) : ReplayDecodeResult{};
        if (!decoded) {
            rt::Log::Error("Watch: the replay at " + what +
                           " cannot be played: " + (bytes ? decoded.error : std::string("not base64")));
            return done(nullptr);
        }
        done(std::make_shared<const Replay>(std::move(*decoded.replay)));
    });
}

}  // namespace veltrane
