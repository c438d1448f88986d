#pragma once
// Which deck may be dragged: a deck object (only that one), the game controller's object
// (none of them, while a move is processed) or null (every deck).
#include "runtime/EventChannel.h"

namespace rt {
class GameObject;
}

namespace veltrane {

class DeckActiveEvent : public rt::EventChannel<rt::GameObject*> {};

}  // namespace veltrane
