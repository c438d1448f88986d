#pragma once
// One background cell of a board: knows its coordinates and lights up while the dragged
// piece would cover it.
#include <vector>

#include "core/grid/XY.h"
#include "runtime/EventChannel.h"
#include "runtime/Math.h"
#include "runtime/ui/Image.h"

namespace veltrane {

class GridCell : public rt::Component {
public:
    rt::Color normalColor{236, 231, 222, 255};
    rt::Color hlColor{255, 214, 120, 255};
    int posX = 0;
    int posY = 0;
    XY xy;
    rt::Ref<rt::Image> bgImg;

    /// Lit exactly when the list holds this cell's coordinates.
    void CheckHlStatus(const std::vector<XY>& cells);
    void SetHLState(bool lit);
    bool IsLit() const { return lit; }

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    rt::Subscription subscription;
    bool lit = false;
};

}  // namespace veltrane
