#pragma once
// A setting that draws through SDL itself: the check must refuse it.
#include <SDL2/SDL.h>
