#pragma once
// Keeps a deck's rotation marker in the current look: when the night flag changes (seen a
// frame later) it takes the palette's on and off colours and shows the one of its state.
#include "runtime/Component.h"

namespace veltrane {

class ThemedRotationIndicator : public rt::Component {
public:
    bool myState = false;

    void SetMyState();

protected:
    void Start() override { SetMyState(); }
    void Update() override;
};

}  // namespace veltrane
