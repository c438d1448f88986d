/*
 * Creates a copy of a template under the object tagged targetTransformName; a missing parent is
 * logged, a missing template is passed over silently.
 */
#include "presentation/panels/InstantiateGO.h"

#include "runtime/GameObject.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {

rt::GameObject* InstantiateGO::InstantiateObject() {
    if (!goTemplate) return nullptr;
    rt::GameObject* parent = GetWorld().FindWithTag(targetTransformName);
    if (!parent) {
        rt::Log::Error("No object tagged " + targetTransformName + " to hold " + goTemplate->name);
        return nullptr;
    }
    return GetWorld().Instantiate(goTemplate, parent);
}

}  // namespace veltrane
