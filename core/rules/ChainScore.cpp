#include "core/rules/ChainScore.h"

#include <algorithm>
#include <vector>

namespace veltrane::rules {

int RunFromNine(std::span<const int> values) {
    int count = 0;
    for (size_t i = values.size(); i-- > 0 && count < 9;) {
        if (values[i] != 9 - count) break;
        ++count;
    }
    return count;
}

ChainPoints ScoreChain(std::span<const int> promotion) {
    std::vector<int> distinct;
    for (int v : promotion)
        if (std::find(distinct.begin(), distinct.end(), v) == distinct.end()) distinct.push_back(v);
    const auto n = static_cast<int32_t>(distinct.size());
    if (n <= 1) return {};
    return {true, n * n * 9, RunFromNine(distinct)};
}

ChainPoints Chain::Points() const {
    if (count <= 1) return {};
    int run = 0;
    for (int i = count; i-- > 0 && run < 9 && order[i] == 9 - run;) ++run;
    return {true, count * count * 9, run};
}

}  // namespace veltrane::rules
