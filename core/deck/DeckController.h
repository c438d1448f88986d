#pragma once
// The controller of the three decks of the game screen: refills them together when all are
// empty, and owns the channel that says which deck may be dragged.
#include <vector>

#include "core/deck/DeckActiveEvent.h"
#include "core/deck/DeckStream.h"
#include "runtime/Component.h"
#include "runtime/Coroutine.h"
#include "runtime/GameObject.h"
#include "runtime/Ref.h"
#include "runtime/SingleInstance.h"
#include "runtime/Template.h"

namespace veltrane {

class Deck;

class DeckController : public rt::Component {
public:
    /// The controller of the current game screen. It lives and dies with its decks: the
    /// controller of each new game screen takes the slot over.
    /// The registered one of this world (none until one registers).
    static rt::Ref<DeckController>& Instance(rt::World& world) { return rt::InstanceOf<DeckController>(world); }

    std::vector<rt::Ref<Deck>> deck;
    DeckActiveEvent deckActiveEvent;
    bool filling = false;
    rt::TemplatePtr messagePanel;
    rt::Ref<rt::GameObject> shownMessage;
    /// The game's deal: every refill draws from it (the game controller seeds it).
    DeckStream stream;

    void ActiveDeckEvent(rt::GameObject* active);
    rt::Task FillDeck();
    /// Decks holding at least one cell.
    int filledDeckCount() const;
    void FillDecks();
    void ClearDecks();
    void ShowMessage();
    void ShowVideo();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    rt::Subscription subscription;
};

}  // namespace veltrane
