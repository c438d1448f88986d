#pragma once
// Base of the components that keep part of a screen in the current look: when the night flag
// changes (seen a frame later, as every presentation state is polled) ApplyPalette runs with
// the palette of the new look.
#include "presentation/Theme.h"
#include "runtime/Component.h"

namespace veltrane {

class ThemeFollowing : public rt::Component {
public:
    /// The look last applied: true for night.
    bool myState = false;

    void SetMyState();

protected:
    virtual void ApplyPalette(const Palette& palette) = 0;
    void Start() override { SetMyState(); }
    void Update() override;
};

}  // namespace veltrane
