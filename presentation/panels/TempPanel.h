#pragma once
// A panel that hides itself when asked (bound to its own close control).
#include "runtime/Component.h"
#include "runtime/GameObject.h"

namespace veltrane {

class TempPanel : public rt::Component {
public:
    void HidePanel() { Object()->SetActive(false); }
};

}  // namespace veltrane
