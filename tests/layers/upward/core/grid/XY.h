#pragma once
// The grid reaching up into the board, a folder of core above it: refused.
#include "core/board/Base.h"
