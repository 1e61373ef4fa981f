#pragma once

namespace platform {
class Component;
}

namespace online {

class Online_Timer;
class Online_Transition;

// The outcome record of an online match, the same for every caller (both
// fighters' end-of-match clips, player two's relay): once per match on this
// device, a win when player one stands and this device is player one or
// player one fell and it is not; the online record stored before the
// service is left, then the exit to the results screen (through the
// transition, which decides when to leave the service).
void RecordOutcome(platform::Component& caller, Online_Timer* timer, Online_Transition* transition);
// The record once the outcome is known, whoever decided it.
void RecordResult(platform::Component& caller, bool won, Online_Transition* transition);

}  // namespace online
