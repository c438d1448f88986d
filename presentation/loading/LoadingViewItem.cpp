#include "presentation/loading/LoadingViewItem.h"

#include "runtime/SingleInstance.h"
#include "runtime/World.h"

namespace veltrane {

/// Sits on the requester's object; when that goes, the overlay of its request goes with it.
class LoadingRequesterWatch : public rt::Component {
public:
    rt::Ref<LoadingViewItem> item;
    uint64_t request = 0;

protected:
    void OnDestroy() override {
        LoadingViewItem* owner = item.Get();
        if (!owner || owner->request != request) return;
        if (rt::GameObject* view = owner->loadingView.Get()) GetWorld().Destroy(view);
        owner->loadingView.Reset();
    }
};

void LoadingViewItem::Awake() { rt::RegisterSingleInstance(this); }

void LoadingViewItem::Watch(rt::Destroyable* who) {
    rt::GameObject* holder = dynamic_cast<rt::GameObject*>(who);
    if (auto* c = dynamic_cast<rt::Component*>(who)) holder = c->Object();
    if (!holder) return;
    LoadingRequesterWatch* watch = nullptr;
    for (const auto& c : holder->Components())
        if (auto* w = dynamic_cast<LoadingRequesterWatch*>(c.get()); w && w->IsAlive() && w->item == this) watch = w;
    if (!watch) watch = holder->AddComponent<LoadingRequesterWatch>();
    watch->item = this;
    watch->request = request;
}

void LoadingViewItem::Show(bool show, rt::Destroyable* who) {
    requester = who;
    ++request;
    if (show) Watch(who);
    rt::GameObject* view = loadingView.Get();
    if (show) {
        if (view) {
            view->SetAsLastSibling();
        } else if (loadingTemplate) {
            loadingView = GetWorld().Instantiate(loadingTemplate, GetWorld().FindWithTag("Canvas"));
        }
    } else if (view) {
        GetWorld().Destroy(view);
        loadingView.Reset();
    }
}

}  // namespace veltrane
