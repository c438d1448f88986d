#pragma once
// Empties a container object at once.
namespace rt {
class GameObject;
}

namespace veltrane {

class Recycler {
public:
    /// Destroys every child of theParent at once (collected first, then one by one).
    static void Clear(rt::GameObject* theParent);
};

}  // namespace veltrane
