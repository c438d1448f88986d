#pragma once
// Shows the text of one key of the text table on the text of its object, and follows a change
// of language on the next frame.
#include <string>

#include "runtime/Component.h"
#include "runtime/Ref.h"
#include "runtime/ui/Text.h"

namespace veltrane {

class LocalizedText : public rt::Component {
public:
    LocalizedText() = default;
    explicit LocalizedText(std::string k) : key(std::move(k)) {}

    std::string key;
    std::string myLanguage;

    void SetMyLanguage();

protected:
    void Start() override;
    void Update() override;
};

}  // namespace veltrane
