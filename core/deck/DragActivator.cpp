#include "core/deck/DragActivator.h"

#include "core/deck/DeckController.h"
#include "core/deck/DragScript.h"

namespace veltrane {

void DragActivator::Start() {
    if (auto* drag = Object()->GetComponent<DragScript>()) drag->SetEnabled(true);
    if (DeckController* decks = DeckController::Instance(GetWorld()).Get())
        subscription = decks->deckActiveEvent.Subscribe([this](rt::GameObject* active) { SetActiveDeck(active); });
}

void DragActivator::OnDestroy() { subscription.Reset(); }

void DragActivator::SetActiveDeck(rt::GameObject* active) {
    if (auto* drag = Object()->GetComponent<DragScript>()) drag->SetEnabled(!active || active == Object());
}

}  // namespace veltrane
