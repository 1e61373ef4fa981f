#pragma once

namespace platform {
class Engine;
}

namespace menus {

// The resume prompt's two answers, shared by every screen that offers it.
// Restore: `wins`, the player's character and the difficulty come back from
// the resume keys (codes out of range leave the selection as it was); the
// arena restores health and opponent itself.
void RestoreUnfinishedMatch(platform::Engine& engine);
// Discard: "resumeMatch", "resumeWins", "resumeP1Health" and "resumeP2Health" := 0.
void DiscardUnfinishedMatch(platform::Engine& engine);

}  // namespace menus
