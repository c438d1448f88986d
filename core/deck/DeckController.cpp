#include "core/deck/DeckController.h"

#include "core/deck/Deck.h"
#include "core/rules/GameState.h"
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
    subscription = deckActiveEvent.Subscribe([this](rt::GameObject* active) { ActiveDeckEvent(active); });
}

void DeckController::OnDestroy() { subscription.Reset(); }

void DeckController::ActiveDeckEvent(rt::GameObject* active) {
    if (!active) StartCoroutine(FillDeck());
}

rt::Task DeckController::FillDeck() {
    co_await rt::WaitEndOfFrame();
    if (filledDeckCount() == 0 && !filling) {
        filling = true;
        Invoke([this] { FillDecks(); }, 0.2f);
    }
}

int DeckController::filledDeckCount() const {
    int n = 0;
    for (const auto& d : deck)
        if (Deck* dk = d.Get(); dk && dk->HasCells()) ++n;
    return n;
}

void DeckController::FillDecks() {
    // The rules deal the three pieces; the decks show them (drawing nothing more).
    DeckDraw draw = stream.NextFill();
    const rules::Decks dealt = rules::DealDecks(draw);
    for (size_t i = 0; i < deck.size() && i < dealt.size(); ++i) {
        Deck* dk = deck[i].Get();
        if (!dk) continue;
        const rules::DeckPiece& piece = dealt[i];
        dk->CreateItems(piece.type, std::vector<int>(piece.values.begin(), piece.values.begin() + piece.count), draw);
    }
    filling = false;
}

void DeckController::ClearDecks() {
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
