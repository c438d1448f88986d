#pragma once
// A list of the maker's other apps on a panel: one item per app read from "promotion", this
// app and apps without a link left out; removed when the list has not been read.
#include <string>

#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/Template.h"

namespace veltrane {

class PromotionBuildListofApps : public rt::Component {
public:
    rt::TemplatePtr promoItem;
    rt::Ref<rt::GameObject> content;
    std::string myName = "Veltrane";
    /// When set, the items are laid out in one centred row this far apart.
    float rowSpacing = 0;

    void PopulateContent();

protected:
    void Start() override { PopulateContent(); }
};

}  // namespace veltrane
