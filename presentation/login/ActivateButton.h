#pragma once
// Keeps the sign-in button interactable exactly while the name has at least minLength
// characters (UTF-16 units, as the name is counted).
#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/ui/TextInput.h"

namespace veltrane {

class ActivateButton : public rt::Component {
public:
    rt::Ref<rt::TextInput> inputField;
    int minLength = 3;

protected:
    void Update() override;
};

}  // namespace veltrane
