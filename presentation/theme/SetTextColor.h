#pragma once
// Gives its text the themed colour of the current look, and re-applies it when the look
// changes.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Math.h"

namespace veltrane {

class SetTextColor : public rt::Component {
public:
    SetTextColor() = default;
    explicit SetTextColor(bool placeholder) : placeHolder(placeholder) {}

    bool myState = false;
    /// The text is an input field's placeholder.
    bool placeHolder = false;

    void SetMyState();
    /// The palette's text colour of the look (brick red by day, black by night); placeholders at alpha 150.
    static rt::Color ColorFor(bool night, bool placeholder);

protected:
    void Start() override;

private:
    rt::Subscription nightChanged;
};

}  // namespace veltrane
