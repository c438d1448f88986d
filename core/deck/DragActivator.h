#pragma once
// Lets only the deck named by the deck channel be dragged: none named, every deck; this deck,
// only this one; anything else (the game controller while a move is processed), none.
#include "runtime/Component.h"
#include "runtime/EventChannel.h"
#include "runtime/GameObject.h"

namespace veltrane {

class DragActivator : public rt::Component {
public:
    void SetActiveDeck(rt::GameObject* active);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    rt::Subscription subscription;
};

}  // namespace veltrane
