#pragma once
// Keeps a board cell's normal and lit colours in the current look: when the night flag changes
// (seen a frame later) the cell takes the palette's colours and shows the one of its state.
#include "runtime/Component.h"

namespace veltrane {

class ThemedGridCell : public rt::Component {
public:
    bool myState = false;

    void SetMyState();

protected:
    void Start() override { SetMyState(); }
    void Update() override;
};

}  // namespace veltrane
