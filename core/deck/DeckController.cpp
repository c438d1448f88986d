#include "core/deck/DeckController.h"

#include "core/deck/Deck.h"
#include "core/deck/DeckStream.h"
#include "rewards/DealManager.h"
#include "runtime/Check.h"
#include "runtime/Log.h"
#include "runtime/World.h"

namespace veltrane {

void DeckController::Awake() {
    // A controller left over from an earlier game screen would refill decks that are gone.
    rt::Ref<DeckController>& slot = Instance(GetWorld());
    if (DeckController* old = slot.Get(); old && old != this) GetWorld().Destroy(old->Object());
    slot = this;
}

void DeckController::MakeActive(rt::GameObject* active) { deckActiveEvent.Invoke(active); }

void DeckController::Deal(std::function<rules::Decks()> draw) {
    pending = std::move(draw);
    StartCoroutine(FillDeck());
}

rt::Task DeckController::FillDeck() {
    co_await rt::WaitEndOfFrame();
    if (pending && !filling) {
        filling = true;
        Invoke([this] { FillDecks(); }, kDealDelay);
    }
}

int DeckController::filledDeckCount() const {
    int n = 0;
    for (const auto& d : deck)
        if (Deck* dk = d.Get(); dk && dk->HasCells()) ++n;
    return n;
}

void DeckController::FillDecks() {
    filling = false;
    if (!pending) return;
    const rules::Decks dealt = pending();
    pending = nullptr;
    // The decks show what the rules dealt; a deck still showing a piece is emptied first.
    for (size_t i = 0; i < deck.size() && i < dealt.size(); ++i) {
        Deck* dk = deck[i].Get();
        if (!dk) continue;
        const rules::DeckPiece& piece = dealt[i];
        if (dk->HasCells()) dk->Clear();
        // The numbers are given: the deck draws nothing (nor from the world's random).
        DeckDraw none(0);
        if (!piece.Empty())
            dk->CreateItems(piece.type, std::vector<int>(piece.values.begin(), piece.values.begin() + piece.count),
                            none);
    }
}

void DeckController::ClearDecks() {
    // Decks with a DragScript send null as they clear, so clearing them all also leads to a
    // refill.
    for (const auto& d : deck)
        if (Deck* dk = d.Get()) dk->Clear();
}

void DeckController::ShowMessage() {
    rt::GameObject* canvas = GetWorld().FindWithTag("Canvas");
    RT_CHECK(messagePanel && canvas, "no message panel or no canvas");
    shownMessage = GetWorld().Instantiate(messagePanel, canvas);
}

void DeckController::ShowVideo() {
    if (DealManager* deals = DealManager::Instance(GetWorld()).Get(); deals && deals->IsRewardVideoReady())
        deals->ShowRewardedVideo();
    if (rt::GameObject* panel = shownMessage.Get()) panel->SetActive(false);
}

}  // namespace veltrane
