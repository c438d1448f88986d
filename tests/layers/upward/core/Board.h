#pragma once
// A rule that reaches up into the look: the check must refuse it.
#include "presentation/Theme.h"
