#pragma once
// Base of the components that keep part of a screen in the current look: when the night flag
// changes (announced on the world's settings channels) ApplyPalette runs at once with the
// palette of the new look.
#include "presentation/Theme.h"
#include "runtime/Component.h"
#include "runtime/EventChannel.h"

namespace veltrane {

class ThemeFollowing : public rt::Component {
public:
    /// The look last applied: true for night.
    bool myState = false;

    void SetMyState();

protected:
    virtual void ApplyPalette(const Palette& palette) = 0;
    void Start() override;

private:
    rt::Subscription nightChanged;
};

}  // namespace veltrane
