#pragma once
// A panel's answer to the back key (Escape, the phone's back button): while the panel is the
// topmost open thing that answers it, the back key runs its close action, the same path as the
// panel's own close control. A panel without a close action still takes the key, so the key
// never reaches the screen under an open panel (to go back a screen or quit the app).
#include <functional>

#include "runtime/Component.h"

namespace rt {

class BackKeyTarget : public Component {
public:
    /// The panel's close path; empty while the panel cannot be closed this way.
    std::function<void()> close;

    void Press() {
        if (close) close();
    }
};

}  // namespace rt
