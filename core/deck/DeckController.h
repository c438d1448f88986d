#pragma once
// The controller of the three decks of the game screen: shows the pieces the rules deal, a
// short moment after the drop that emptied the last deck, and owns the channel that says which
// deck may be dragged.
#include <functional>
#include <vector>

#include "core/deck/DeckActiveEvent.h"
#include "core/rules/Move.h"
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

    /// Seconds between a deal and the pieces entering their decks.
    static constexpr float kDealDelay = 0.2f;

    std::vector<rt::Ref<Deck>> deck;
    /// Subscribe to follow which deck may be dragged; MakeActive raises it.
    DeckActiveEvent deckActiveEvent;
    bool filling = false;
    rt::TemplatePtr messagePanel;
    rt::Ref<rt::GameObject> shownMessage;

    /// This deck is now the active one: only it may be dragged. The game controller's object
    /// locks every deck while a move plays out; null frees them all.
    void MakeActive(rt::GameObject* active);
    /// The rules dealt these pieces: they enter the decks after kDealDelay, at the end of a frame.
    void Deal(const rules::Decks& dealt) {
        Deal([dealt] { return dealt; });
    }
    /// The same with pieces the rules deal only as they enter (the first deal of a game).
    void Deal(std::function<rules::Decks()> draw);
    /// A deal waits to be shown.
    bool Dealing() const { return static_cast<bool>(pending); }
    rt::Task FillDeck();
    /// Decks holding at least one cell.
    int filledDeckCount() const;
    /// Shows the deal that waits, if any.
    void FillDecks();
    void ClearDecks();
    void ShowMessage();
    void ShowVideo();

protected:
    void Awake() override;

private:
    std::function<rules::Decks()> pending;
};

}  // namespace veltrane
