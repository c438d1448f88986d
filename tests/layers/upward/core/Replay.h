#pragma once
// The game includes the server: refused. The game's core may use the replay's codec.
#include "server/verify/ReplayVerifier.h"
#include "core/replay/ReplayCodec.h"
