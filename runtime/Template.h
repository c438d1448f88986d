#pragma once
// An authoring-time description of an object: its name and a builder that adds its
// components and children. World::Instantiate creates copies of it under a parent.
#include <functional>
#include <memory>
#include <string>

namespace rt {

class GameObject;

struct Template {
    std::string name;
    std::function<void(GameObject&)> build;

    explicit operator bool() const { return static_cast<bool>(build); }
};

using TemplatePtr = std::shared_ptr<const Template>;

inline TemplatePtr MakeTemplate(std::string name, std::function<void(GameObject&)> build) {
    return std::make_shared<const Template>(Template{std::move(name), std::move(build)});
}

}  // namespace rt
