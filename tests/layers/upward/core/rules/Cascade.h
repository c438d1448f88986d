#pragma once
// The rules model reaching for the runtime: refused, though the runtime lies below core.
#include "runtime/Log.h"
