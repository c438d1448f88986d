#pragma once
// The loading overlay of a screen: at most one at a time, shown on behalf of a requester and
// never outliving it: a watch on the requester's object takes the overlay away in the same
// removal, so nobody has to look each frame whether the requester is still there.
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"
#include "runtime/Template.h"

namespace veltrane {

class LoadingViewItem : public rt::Component {
public:
    /// The registered one of this world (none until one registers).
    static rt::Ref<LoadingViewItem>& Instance(rt::World& world) { return rt::InstanceOf<LoadingViewItem>(world); }

    rt::TemplatePtr loadingTemplate;
    /// The overlay now shown; none when hidden.
    rt::Ref<rt::GameObject> loadingView;
    /// The object (or component) that asked for the overlay.
    rt::Ref<rt::Destroyable> requester;

    /// Shows the overlay (bringing a shown one to the front) or removes it.
    void Show(bool show, rt::Destroyable* requester);

protected:
    void Awake() override;

private:
    friend class LoadingRequesterWatch;
    void Watch(rt::Destroyable* who);
    /// Counts the requests, so a watch left on an earlier requester does nothing.
    uint64_t request = 0;
};

}  // namespace veltrane
