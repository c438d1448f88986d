/*
 * Decides which pieces are caught in a round, then replaces each catching piece with copies flying
 * to the cells it caught. Mark and Merge are tied by index: matches[i] belongs to locations[i], so
 * both need the same locations in the same order. The cells Merge returns are the ones to examine
 * in the following round.
 */
#include "core/flow/MatchPass.h"

#include "core/board/Base.h"
#include "core/board/BoardQuery.h"
#include "core/board/GamePiece.h"
#include "runtime/World.h"

namespace veltrane {

int MatchPass::Mark(Base& board, const std::vector<XY>& locations, std::vector<std::vector<XY>>& matches,
                    const std::function<void(int value)>& onMatch) {
    int count = 0;
    for (const XY& l : locations) {
        std::vector<XY> m;
        if (GamePiece* p = board.GetGamePiece(l.posx, l.posy)) {
            for (const XY& n : BoardQuery::EqualNeighbours(board, l, p->value)) {
                GamePiece* q = board.GetGamePiece(n.posx, n.posy);
                // An equal piece beside two examined cells goes to the first in order; the flag
                // keeps it from being caught and counted twice.
                if (q->matched) continue;
                q->matched = true;
                q->promotion = p->promotion;  // the very list, shared
                m.push_back(n);
                ++count;
                if (onMatch) onMatch(p->value);
            }
        }
        // Added even when empty, or the later lists would slip to the wrong location in Merge.
        matches.push_back(std::move(m));
    }
    return count;
}

std::vector<XY> MatchPass::Merge(Base& board, const std::vector<XY>& locations,
                                 const std::vector<std::vector<XY>>& matches, const rt::TemplatePtr& pieceTemplate) {
    std::vector<XY> nextRound;
    rt::World& world = board.GetWorld();
    for (size_t i = 0; i < matches.size() && i < locations.size(); ++i) {
        if (matches[i].empty()) continue;
        GamePiece* d = board.GetGamePiece(locations[i].posx, locations[i].posy);
        if (!d) continue;
        rt::GameObject* dCell = d->Object()->Parent();
        d->Object()->SetLocalPosition({2000, 2000, 0});
        d->Object()->SetLocalRotation(0);
        for (const XY& n : matches[i]) {
            // Listed before the copy is made, so the cell is examined next round even if no copy
            // comes.
            nextRound.push_back(XY(n.posx, n.posy));
            rt::GameObject* copy = world.Instantiate(pieceTemplate, dCell);
            GamePiece* flying = copy ? copy->GetComponent<GamePiece>() : nullptr;
            if (!flying) continue;
            flying->SetValue(d->value);
            flying->CloneToRetire(board.Cell(n.posx, n.posy));
        }
        // The examined cell is empty from the moment the merge starts.
        world.DestroyImmediate(d->Object());
    }
    return nextRound;
}

}  // namespace veltrane
