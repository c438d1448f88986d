#pragma once
// One pass of the drop cycle over the board: which equal neighbours each examined cell
// catches, and the merge that sends a copy of the examined piece to each of them.
#include <functional>
#include <vector>

#include "core/grid/XY.h"
#include "runtime/Template.h"

namespace veltrane {

class Base;

class MatchPass {
public:
    /// For each location in order, the equal neighbours not yet caught in this pass; each one
    /// caught takes the examined piece's promotion list (the very list) and calls onMatch with
    /// the value. One list per location; returns how many were caught.
    static int Mark(Base& board, const std::vector<XY>& locations, std::vector<std::vector<XY>>& matches,
                    const std::function<void(int value)>& onMatch);
    /// Each examined piece with matches leaves its cell at once and a copy of it (from
    /// pieceTemplate) flies into each caught cell. Returns the caught cells: the next round.
    static std::vector<XY> Merge(Base& board, const std::vector<XY>& locations,
                                 const std::vector<std::vector<XY>>& matches, const rt::TemplatePtr& pieceTemplate);
};

}  // namespace veltrane
