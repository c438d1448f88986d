#pragma once
// A one-line text field: a tap focuses it; the backend sends typed text to the focused field.
#include <string>

#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Graphic.h"

namespace rt {

class TextInput : public Component, public ITapHandler {
public:
    std::string text;
    std::string placeholder;
    size_t maxLength = 24;  ///< in characters (UTF-8 code points)
    bool interactable = true;
    EventChannel<const std::string&> onValueChanged;
    EventChannel<const std::string&> onSubmit;

    void OnTap(const PointerEvent&) override;
    bool Focused() const;
    void Focus();
    /// Typed text (UTF-8), a backspace, or Enter.
    void Type(const std::string& utf8);
    void Backspace();
    void Submit() { onSubmit.Invoke(text); }

    static TextInput* FocusedInput();
    static void ClearFocus();

protected:
    void OnDisable() override;
};

}  // namespace rt
