#pragma once
// Keeps the sign-in button interactable exactly while the name has at least minLength
// characters (UTF-16 units, as the name is counted), following each change the field announces.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/TextInput.h"

namespace veltrane {

class ActivateButton : public rt::Component {
public:
    rt::Ref<rt::TextInput> inputField;
    int minLength = 3;

protected:
    void Start() override;

private:
    void Apply();
    rt::Subscription typed;
};

}  // namespace veltrane
