#pragma once
// Shows the text of one key of the text table on the text of its object, and follows a change
// of language at once. Texts with numbers carry them as arguments, put in for the
// {0}, {1}, … of the text in every language.
#include <string>
#include <vector>

#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class LocalizedText : public rt::Component {
public:
    LocalizedText() = default;
    explicit LocalizedText(std::string k, std::vector<std::string> a = {}) : key(std::move(k)), args(std::move(a)) {}

    std::string key;
    std::vector<std::string> args;
    std::string myLanguage;

    void SetMyLanguage();
    /// New values for the placeholders, shown at once.
    void SetArgs(std::vector<std::string> values);

protected:
    void Start() override;

private:
    rt::Subscription languageChanged;
};

}  // namespace veltrane
