#pragma once
// One deck below the board: holds the cells of at most one piece, its children in creation order.
#include <vector>

#include "core/deck/DeckName.h"
#include "core/deck/DeckStream.h"
#include "core/deck/Entry.h"
#include "core/types/Difficulty.h"
#include "runtime/Component.h"
#include "runtime/GameObject.h"
#include "runtime/Template.h"

namespace veltrane {

class GamePiece;

class Deck : public rt::Component {
public:
    int pieceType = -1;
    DeckName deckName = DeckName::None;
    /// The numbered cell of each difficulty, indexed by the Difficulty value.
    std::vector<rt::TemplatePtr> pieceTemplates;
    std::vector<rt::Ref<rt::GameObject>> items;
    Difficulty difficulty = Difficulty::Easy;
    Entry entry = Entry::FromBottom;

    /// Puts one piece into the deck: type -1 picks a random type, empty values random values,
    /// both drawn from `draw` (the game's deal).
    void CreateItems(int type, const std::vector<int>& values, DeckDraw& draw);
    /// The same with a draw seeded from the world's random, for pieces that are no game's deal
    /// (a restored deck, a scripted one).
    void CreateItems(int type, const std::vector<int>& values = {});
    std::vector<rt::Ref<rt::GameObject>> InstantiateItems(int count);
    void AttachValues(const std::vector<int>& values, DeckDraw& draw);
    /// Removes the cells at once, then puts the deck back into its slot.
    void Clear();

    bool HasCells() const { return Object()->ChildCount() > 0; }
    /// The deck's cells in child order.
    std::vector<GamePiece*> Cells() const;
};

}  // namespace veltrane
