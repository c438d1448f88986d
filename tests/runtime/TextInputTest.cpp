// The one-line text field: editing at the caret by whole characters, the length cap, and
// typed or pasted text freed of control characters and broken bytes.
#include <gtest/gtest.h>

#include "runtime/headless/TestWorld.h"
#include "runtime/ui/TextInput.h"

namespace {

rt::TextInput* Field(rt::TestWorld& tw, size_t max = 24) {
    auto* f = tw->CreateObject("Field")->AddComponent<rt::TextInput>();
    f->maxLength = max;
    return f;
}

TEST(TextInput, EditsAtTheCaretByWholeCharacters) {
    rt::TestWorld tw;
    auto* f = Field(tw);
    f->Type("Zoë");
    f->Type("ї");
    EXPECT_EQ(f->text, "Zoëї");
    f->Backspace();
    f->Backspace();  // the two-byte ë goes whole
    EXPECT_EQ(f->text, "Zo");
    f->MoveCaret(-1);
    f->Type("😀");
    EXPECT_EQ(f->text, "Z😀o");
    f->MoveCaret(-1);
    f->Delete();
    EXPECT_EQ(f->text, "Zo");
    f->CaretHome();
    f->Type("ع");
    EXPECT_EQ(f->text, "عZo");
    f->text = "x";  // changed from outside: the caret stays inside the text
    f->Type("y");
    EXPECT_EQ(f->text, "xy");
}

TEST(TextInput, PastedTextLosesControlsAndBrokenBytesAndStopsAtTheCap) {
    rt::TestWorld tw;
    auto* f = Field(tw, 5);
    f->Type(
        "a\nb\tc\x7f\xC2\x85"
        "d\xFF\xC3");
    EXPECT_EQ(f->text, "abcd");
    f->Type("éééé");
    EXPECT_EQ(f->text, "abcdé");
    f->SetComposition("か");
    EXPECT_EQ(f->text, "abcdé");  // composing is not typing
}

}  // namespace
