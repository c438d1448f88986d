#include "presentation/panels/SaveTroubleNotice.h"

#include "runtime/DataFolder.h"
#include "runtime/Log.h"
#include "runtime/World.h"
#include "settings/LocalizationManager.h"

namespace veltrane {

void SaveTroubleNotice::Update() {
    ShareNotice* n = notice.Get();
    if (!n || !GetWorld().FindWithTag("Canvas") || !GetWorld().Data().TakeNoSpaceNotice()) return;
    rt::Log::Error("The disk is full: the game cannot save; told the player");
    // Two lines at the notice's size rather than one too small to read.
    n->ShowMessage(Localize(GetWorld(), "cannot_save"), {}, showTime, true);
}

}  // namespace veltrane
