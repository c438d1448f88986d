#pragma once
// A button that creates a panel from a template under the object with a given tag.
#include <string>

#include "presentation/panels/ButtonAction.h"
#include "runtime/Template.h"

namespace veltrane {

class InstantiateGO : public ButtonAction {
public:
    /// The tag of the parent object.
    std::string targetTransformName = "Canvas";
    rt::TemplatePtr goTemplate;

    /// The created copy, or null when there is no template or no parent.
    rt::GameObject* InstantiateObject();

protected:
    void OnClicked() override { InstantiateObject(); }
};

}  // namespace veltrane
