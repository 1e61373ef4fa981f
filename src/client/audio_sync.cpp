#include "client/audio_sync.h"

#include "core/audio_manager.h"
#include "platform/audio/audio_source.h"

namespace client {
namespace {

sound::PlayState StateOf(platform::AudioSource::State s) {
  switch (s) {
    case platform::AudioSource::State::kPlaying:
      return sound::PlayState::kPlaying;
    case platform::AudioSource::State::kPaused:
      return sound::PlayState::kPaused;
    case platform::AudioSource::State::kStopped:
      break;
  }
  return sound::PlayState::kStopped;
}

}  // namespace

void AudioSync::Sync(const platform::Engine& engine) {
  ++syncs_;
  const auto& sourceType = platform::TypeInfoOf<platform::AudioSource>();
  // The player's levels, read every sync so a change is heard at once.
  const core::AudioManager* levels = core::AudioManager::instance.get(engine);
  const float music = levels ? (levels->muted ? 0.f : levels->musicVolume) : 1.f;
  const float effects = levels ? (levels->muted ? 0.f : levels->effectsVolume) : 1.f;
  // Sources on hidden objects keep their state (the engine advances them too).
  engine.ForEachObject(
      [&](platform::GameObject& o) {
        for (const auto& c : o.components()) {
          if (&c->Type() != &sourceType) continue;
          const auto* source = static_cast<const platform::AudioSource*>(c.get());
          auto it = known_.find(source);
          // A new source may reuse a destroyed one's address: its token tells them apart.
          if (it != known_.end() && it->second.token.lock() != source->LifetimeToken().lock()) {
            mixer_.Forget(it->second.id);
            known_.erase(it);
            it = known_.end();
          }
          // A source never played needs no voice yet (the mixer's are few).
          if (it == known_.end() && source->PlayCount() == 0) continue;
          if (it == known_.end() && ready_ && !ready_(source->clip)) continue;
          if (it == known_.end()) it = known_.emplace(source, Known{source->LifetimeToken(), nextId_++, 0}).first;
          it->second.seenInSync = syncs_;
          mixer_.Sync(it->second.id, source->clip, source->PlayCount(), StateOf(source->state()), source->loop,
                      source->volume * (source->music ? music : effects), source->pitch);
        }
      },
      true);
  for (auto it = known_.begin(); it != known_.end();) {
    if (it->second.seenInSync != syncs_) {
      mixer_.Forget(it->second.id);
      it = known_.erase(it);
    } else {
      ++it;
    }
  }
}

std::uint64_t AudioSync::IdOf(const platform::AudioSource& source) const {
  auto it = known_.find(&source);
  return it == known_.end() ? 0 : it->second.id;
}

}  // namespace client
