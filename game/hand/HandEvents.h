// The hand's announcement that it has left its target and is on its way back; the energy
// button starts its meter refill on it.
#pragma once

#include "engine/events/StaticEvent.h"

namespace game {

class HandEvents {
public:
    HandEvents() = delete;

    /// The hand rested at its target and starts back.
    static inline engine::StaticEvent<> HandReturn;

    /// Calls every subscriber; nothing when there is none.
    static void InvokeOnHandReturn();
    /// Drops every subscriber (engine resets between tests).
    static void ClearAll();
};

}  // namespace game
