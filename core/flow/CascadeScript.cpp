#include "core/flow/CascadeScript.h"

namespace veltrane {

CascadeScript CascadeScript::Of(const rules::Board& dropped, const rules::MoveOutcome& outcome) {
    const rules::CascadeOutcome& c = outcome.cascade;
    CascadeScript script;
    rules::Board shown = dropped;
    std::vector<rules::Cell> examined = outcome.placed;
    size_t m = 0;
    for (int pass = 0; pass <= c.passes; ++pass) {
        Pass p;
        std::vector<rules::Cell> next;
        for (const rules::Cell& at : examined) {
            p.examined.push_back(ToXY(at));
            p.caught.emplace_back();
        }
        // Merges come grouped by examined cell, in the order the cells were examined.
        for (; m < c.merges.size() && c.merges[m].pass == pass; ++m) {
            const rules::Merge& merge = c.merges[m];
            const Flight f{ToXY(merge.from), ToXY(merge.to), shown.At(merge.from), 0};
            for (size_t i = 0; i < examined.size(); ++i)
                if (examined[i] == merge.from) p.caught[i].push_back(f.to);
            p.flights.push_back(f);
            next.push_back(merge.to);
        }
        // The examined cells empty as the copies leave; each neighbour goes up once per copy.
        for (const Flight& f : p.flights) shown.Set(ToCell(f.from), 0);
        for (Flight& f : p.flights) {
            shown.Set(ToCell(f.to), shown.At(ToCell(f.to)) + 1);
            f.arrival = shown.At(ToCell(f.to));
        }
        for (size_t k = 0; k < c.nines.size(); ++k) {
            if (c.ninePasses[k] != pass) continue;
            p.nines.push_back(ToXY(c.nines[k]));
            int chain = -1;
            for (size_t i = 0; i < c.chains.size(); ++i)
                if (c.chains[i].nine && c.chains[i].pass == pass && c.chains[i].at == c.nines[k])
                    chain = static_cast<int>(i);
            p.nineChains.push_back(chain);
            shown.Set(c.nines[k], 0);
        }
        script.passes.push_back(std::move(p));
        examined = std::move(next);
    }
    for (size_t i = 0; i < c.chains.size(); ++i)
        if (!c.chains[i].nine) script.endChains.push_back(static_cast<int>(i));
    return script;
}

}  // namespace veltrane
