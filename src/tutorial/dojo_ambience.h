#pragma once

namespace platform {
class Engine;
}

namespace tutorial {

// Silences the three dojo ambience sources of the audio manager: both ways
// out of the dojo do this, and nothing else of the manager's sound.
void StopDojoAmbience(const platform::Engine& engine);

}  // namespace tutorial
