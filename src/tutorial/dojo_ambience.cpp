/*
 * Stops the three dojo ambience sources, skipping unset ones, and does nothing when there is no
 * audio manager.
 */
#include "tutorial/dojo_ambience.h"

#include "core/audio_manager.h"

namespace tutorial {

void StopDojoAmbience(const platform::Engine& engine) {
  auto* audio = core::AudioManager::instance.get(engine);
  if (!audio) return;
  for (auto* source : {&audio->dojoAmbience01, &audio->dojoAmbience02, &audio->dojoAmbience03}) {
    if (auto* s = source->get()) s->Stop();
  }
}

}  // namespace tutorial
