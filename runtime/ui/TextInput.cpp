#include "runtime/ui/TextInput.h"

#include "runtime/World.h"

namespace rt {
namespace {
Ref<TextInput> focused;

// UTF-8 continuation bytes have the form 10xxxxxx.
bool Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (char c : s) n += !Continuation(c);
    return n;
}

/// The length of the well-formed sequence at s[i], or 0.
size_t SequenceLength(const std::string& s, size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's top bits give the length: 0xE2 >> 4 is 14, so three bytes.
    const size_t len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) return 0;
    for (size_t k = 1; k < len; ++k)
        if (!Continuation(s[i + k])) return 0;
    return len;
}
}  // namespace

void TextInput::OnTap(const PointerEvent&) { Focus(); }
bool TextInput::Focused() const { return focused.Get() == this; }
void TextInput::Focus() {
    if (!interactable) return;
    focused = this;
    Touched();
}
void TextInput::Touched() {
    typedAt = GetWorld().Time();
    RequestFrame();  // typed from code too: what follows the text (the caret, a button) shows it
}
void TextInput::CaretHome() {
    caret = 0;
    Touched();
}
void TextInput::CaretEnd() {
    caret = text.size();
    Touched();
}
void TextInput::SetComposition(const std::string& utf8) {
    composition = utf8;
    Touched();
}
TextInput* TextInput::FocusedInput() { return focused.Get(); }
void TextInput::ClearFocus() { focused.Reset(); }

void TextInput::OnDisable() {
    composition.clear();
    if (Focused()) focused.Reset();
}

size_t TextInput::Caret() const {
    // npos, or an offset left behind by a shorter text, means the end.
    size_t c = caret == std::string::npos || caret > text.size() ? text.size() : caret;
    while (c > 0 && c < text.size() && Continuation(text[c])) --c;
    return c;
}

void TextInput::Type(const std::string& utf8) {
    if (!interactable) return;
    size_t at = Caret();
    std::string next = text;
    size_t count = CodePoints(next);
    for (size_t i = 0; i < utf8.size();) {
        const size_t len = SequenceLength(utf8, i);
        if (len == 0) {
            ++i;
            continue;
        }
        const auto ch = static_cast<unsigned char>(utf8[i]);
        const bool control = len == 1 ? (ch < 0x20 || ch == 0x7F)
                                      : (len == 2 && ch == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0);
        if (!control) {
            if (count >= maxLength) break;
            next.insert(at, utf8, i, len);
            at += len;
            ++count;
        }
        i += len;
    }
    caret = at;
    Touched();
    if (next == text) return;
    text = next;
    onValueChanged.Invoke(text);
}

void TextInput::Backspace() {
    const size_t at = Caret();
    if (at == 0 || !interactable) return;
    size_t i = at - 1;
    while (i > 0 && Continuation(text[i])) --i;
    text.erase(i, at - i);
    caret = i;
    Touched();
    onValueChanged.Invoke(text);
}

void TextInput::Delete() {
    const size_t at = Caret();
    if (at >= text.size() || !interactable) return;
    size_t end = at + 1;
    while (end < text.size() && Continuation(text[end])) ++end;
    text.erase(at, end - at);
    caret = at;
    Touched();
    onValueChanged.Invoke(text);
}

void TextInput::MoveCaret(int codePoints) {
    size_t at = Caret();
    for (; codePoints < 0 && at > 0; ++codePoints) {
        --at;
        while (at > 0 && Continuation(text[at])) --at;
    }
    for (; codePoints > 0 && at < text.size(); --codePoints) {
        ++at;
        while (at < text.size() && Continuation(text[at])) ++at;
    }
    caret = at;
    Touched();
}

}  // namespace rt
