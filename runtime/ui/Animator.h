#pragma once
// A small animation controller: named states, each with a length and an optional sampler that
// poses the object at a time within the state, and boolean parameters.
#include <functional>
#include <map>
#include <string>

#include "runtime/Component.h"

namespace rt {

class Animator : public Component {
public:
    struct State {
        float length = 0;  ///< seconds; 0 holds the pose
        bool loop = false;
        /// Poses the object; t runs 0..1 over the state's length.
        std::function<void(GameObject&, float t)> sample;
    };

    void AddState(const std::string& name, State state) { states[name] = std::move(state); }
    /// Enters the state from its start; unknown names are ignored (with a log line).
    void Play(const std::string& name);
    const std::string& CurrentState() const { return current; }
    float StateLength(const std::string& name) const;

    void SetBool(const std::string& name, bool v) { bools[name] = v; }
    bool GetBool(const std::string& name) const {
        auto it = bools.find(name);
        return it != bools.end() && it->second;
    }

protected:
    void Update() override;

private:
    std::map<std::string, State> states;
    std::map<std::string, bool> bools;
    std::string current;
    float time = 0;
};

}  // namespace rt
