#include "presentation/loading/LoadingViewItem.h"

#include "runtime/SingleInstance.h"
#include "runtime/World.h"

namespace veltrane {

void LoadingViewItem::Awake() { rt::RegisterSingleInstance(this); }

void LoadingViewItem::Show(bool show, rt::Destroyable* who) {
    requester = who;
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

void LoadingViewItem::Update() {
    rt::GameObject* view = loadingView.Get();
    if (view && !requester) {
        GetWorld().Destroy(view);
        loadingView.Reset();
    }
}

}  // namespace veltrane
