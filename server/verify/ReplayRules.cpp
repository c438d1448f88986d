#include "server/verify/ReplayRules.h"

namespace vs {

ReplayOutcome ReplayWithRules(const std::string&, unsigned) {
    return ReplayOutcome::Failed("this server was built without the game's rules");
}

}  // namespace vs
