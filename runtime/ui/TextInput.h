#pragma once
// A one-line text field: a tap focuses it; the backend sends typed text (UTF-8), the input
// method's composition, editing keys and pasted text to the focused field. The caret is a
// byte offset that always sits between two code points.
#include <string>

#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Graphic.h"

namespace rt {

class TextInput : public Component, public ITapHandler {
public:
    std::string text;
    std::string placeholder;
    size_t maxLength = 24;  ///< in characters (code points)
    bool interactable = true;
    /// The input method's text being composed at the caret; not part of text yet.
    std::string composition;
    EventChannel<const std::string&> onValueChanged;
    EventChannel<const std::string&> onSubmit;

    void OnTap(const PointerEvent&) override;
    bool Focused() const;
    bool AddLook(LookHash& hash, LookReach& reach) const override;
    ComponentKind Kind() const override { return ComponentKind::TextInput; }
    void Focus();
    /// Inserts typed or pasted text at the caret: control characters and line breaks are
    /// dropped, malformed bytes too, and nothing goes past maxLength.
    void Type(const std::string& utf8);
    /// Removes the code point before the caret / after it.
    void Backspace();
    void Delete();
    /// Moves the caret by whole code points; Home and End.
    void MoveCaret(int codePoints);
    void CaretHome();
    void CaretEnd();
    /// The caret, kept inside the text even when text was changed directly.
    size_t Caret() const;
    void SetComposition(const std::string& utf8);
    void Submit() { onSubmit.Invoke(text); }

    /// World time of the last keystroke, focus or caret move: the caret blinks from there.
    double TypedAt() const { return typedAt; }

    static TextInput* FocusedInput();
    static void ClearFocus();

protected:
    void OnDisable() override;

private:
    void Touched();

    size_t caret = std::string::npos;  ///< npos: at the end
    double typedAt = 0;
};

}  // namespace rt
