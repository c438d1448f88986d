#pragma once
// The dialect reaching up into the service, and into the game's runtime: both refused.
#include "server/service/Service.h"
#include "runtime/Log.h"
