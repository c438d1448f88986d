#include "presentation/gameover/ShareCard.h"

#include <filesystem>
#include <system_error>

#include "runtime/Log.h"
#include "runtime/ShareSheet.h"
#include "runtime/World.h"

namespace veltrane {

void ShareCard::SetAside(rt::GameObject& panel) {
    // The parts, not the panel itself: switching the panel off and on would slide it in again.
    for (rt::GameObject* part : panel.Children())
        if (part->ActiveSelf() && part != Object()) {
            part->SetActive(false);
            hidden.emplace_back(part);
        }
    if (auto* image = panel.GetComponent<rt::Image>(); image && image->Enabled()) {
        image->SetEnabled(false);
        veil = image;
    }
}

void ShareCard::Update() {
    // The first step is the one drawn into the picture; the file exists after its frame.
    if (++updates < 2) {
        RequestFrame();  // the step that shares comes right after, input or not
        return;
    }
    std::error_code ec;
    const bool taken = !picture.empty() && std::filesystem::is_regular_file(picture, ec);
    if (!taken) rt::Log::Error("the share picture was not taken; sharing the screenshot instead");
    for (auto& part : hidden)
        if (rt::GameObject* p = part.Get()) p->SetActive(true);
    if (rt::Component* v = veil.Get()) v->SetEnabled(true);
    GetWorld().ShareSheet().ShareImage(taken ? picture : fallback, message, subject);
    GetWorld().Destroy(Object());
}

}  // namespace veltrane
