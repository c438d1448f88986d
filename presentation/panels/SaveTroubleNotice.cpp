#include "presentation/panels/SaveTroubleNotice.h"

#include "runtime/DataFolder.h"
#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/Ref.h"
#include "runtime/World.h"
#include "runtime/ui/Text.h"
#include "settings/LocalizationManager.h"

namespace veltrane {

void SaveTroubleNotice::Update() {
    rt::World& w = GetWorld();
    rt::GameObject* canvas = w.FindWithTag("Canvas");
    if (!noticeTemplate || !canvas || !w.Data().TakeNoSpaceNotice()) return;
    rt::Log::Error("The disk is full: the game cannot save; told the player");
    rt::GameObject* notice = w.Instantiate(noticeTemplate, canvas);
    notice->SetAsLastSibling();
    if (auto* text = notice->GetComponentInChildren<rt::Text>(true)) {
        text->text = Localize("cannot_save");
        text->fitWidth = false;  // two lines at the notice's size rather than one too small to read
    }
    rt::Ref<rt::GameObject> ref(notice);
    Invoke(
        [ref] {
            if (auto* o = ref.Get()) o->GetWorld().Destroy(o);
        },
        showTime);
}

}  // namespace veltrane
