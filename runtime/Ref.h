#pragma once
// Safe references: a reference to a destroyed object or component reads as none.
#include <memory>

namespace rt {

/// Anything that can be destroyed and must then read as none through every reference.
class Destroyable : public std::enable_shared_from_this<Destroyable> {
public:
    virtual ~Destroyable() = default;
    bool IsAlive() const { return alive; }

protected:
    friend class World;
    friend class GameObject;
    bool alive = true;
};

/// A non-owning reference. Get() is null once the target has been destroyed.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) {
        if (target) ptr = std::static_pointer_cast<T>(target->shared_from_this());
    }
    template <class U>
    Ref(const Ref<U>& other) : ptr(other.Raw()) {}

    T* Get() const {
        auto locked = ptr.lock();
        return locked && locked->IsAlive() ? locked.get() : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const T* other) const { return Get() == other; }
    void Reset() { ptr.reset(); }
    const std::weak_ptr<T>& Raw() const { return ptr; }

private:
    std::weak_ptr<T> ptr;
};

}  // namespace rt
