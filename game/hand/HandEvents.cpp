// Raising and clearing the hand's static events.
#include "game/hand/HandEvents.h"

namespace game {

void HandEvents::InvokeOnHandReturn() {
    HandReturn.Invoke();
}

void HandEvents::ClearAll() {
    HandReturn.Clear();
}

}  // namespace game
