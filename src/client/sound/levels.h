#pragma once

namespace sound {

// Loudness (RMS) shared by sounds that are heard in each other's place.
// The bed under a screen: the menus' music and the arena's crowd, so going
// into a match does not drop the level.
inline constexpr float kBedRms = 0.105f;
// The dojo master's answers: "wrong" as plain as "good".
inline constexpr float kMasterVoiceRms = 0.16f;
// Music loops start this much after their first beat, so the seam falls in
// the tail of the last bar rather than on a note's attack.
inline constexpr double kLoopLead = 0.05;

}  // namespace sound
