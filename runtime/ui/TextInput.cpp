#include "runtime/ui/TextInput.h"

namespace rt {
namespace {
Ref<TextInput> focused;
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char ch : s) n += (ch & 0xC0) != 0x80;
    return n;
}
}  // namespace

void TextInput::OnTap(const PointerEvent&) { Focus(); }
bool TextInput::Focused() const { return focused.Get() == this; }
void TextInput::Focus() {
    if (interactable) focused = this;
}
TextInput* TextInput::FocusedInput() { return focused.Get(); }
void TextInput::ClearFocus() { focused.Reset(); }

void TextInput::OnDisable() {
    if (Focused()) focused.Reset();
}

void TextInput::Type(const std::string& utf8) {
    if (!interactable) return;
    std::string next = text;
    for (size_t i = 0; i < utf8.size();) {
        unsigned char ch = static_cast<unsigned char>(utf8[i]);
        size_t len = ch < 0x80 ? 1 : (ch >> 5) == 6 ? 2 : (ch >> 4) == 14 ? 3 : (ch >> 3) == 30 ? 4 : 1;
        if (ch < 0x20 || ch == 0x7F) { ++i; continue; }  // no control characters in a name
        if (CodePoints(next) >= maxLength) break;
        next.append(utf8, i, len);
        i += len;
    }
    if (next == text) return;
    text = next;
    onValueChanged.Invoke(text);
}

void TextInput::Backspace() {
    if (text.empty() || !interactable) return;
    size_t i = text.size() - 1;
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) --i;
    text.erase(i);
    onValueChanged.Invoke(text);
}

}  // namespace rt
