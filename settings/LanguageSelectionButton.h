#pragma once
// One button of the language choice: shows its language's own name and makes it current.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"
#include "settings/Language.h"

namespace veltrane {

class LanguageSelectionButton : public rt::Component {
public:
    LanguageSelectionButton() = default;
    explicit LanguageSelectionButton(Language l) : language(l) {}

    rt::Ref<rt::Text> text;
    Language language = Language::English;

    void Selected();
    void SetText();

protected:
    void Start() override;

private:
    rt::Subscription clicked;
};

}  // namespace veltrane
