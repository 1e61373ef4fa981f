/*
 * Turns the state of the engine's audio sources into lines of text by comparing each source with
 * what was remembered of it at the last look. Look updates the remembered play count and state and
 * appends lines; Take hands the lines over and leaves the memory alone, so nothing is reported
 * twice.
 */
#include "driver/sound_log.h"

#include "core/audio_manager.h"
#include "platform/engine/engine.h"
#include "platform/engine/game_object.h"
#include "platform/engine/type_info.h"

namespace driver {
namespace {

using State = platform::AudioSource::State;

std::string TableIndex(const platform::AudioSource& source) {
  if (auto* audio = core::AudioManager::instance.get(source.engine())) {
    for (std::size_t i = 0; i < audio->sfx.size(); ++i) {
      if (audio->sfx[i].get() == &source) return std::to_string(i);
    }
  }
  return "-";
}

}  // namespace

void SoundLog::Look(const platform::Engine& engine) {
  // Forgets dead sources first: a new source may get a dead one's address and would inherit its
  // play count.
  for (auto it = seen_.begin(); it != seen_.end();) it = it->second.token.expired() ? seen_.erase(it) : std::next(it);
  engine.ForEachObject([this](platform::GameObject& object) {
    auto* source = object.GetComponent<platform::AudioSource>();
    if (!source) return;
    auto [it, fresh] = seen_.try_emplace(source);
    Seen& seen = it->second;
    if (fresh) seen.token = source->LifetimeToken();
    const std::string& name = object.name();
    // Writes one line for each play missed, so a count going from 1 to 3 gives two. Marking the
    // source as playing here keeps a start from also being reported as a resume below.
    for (; seen.plays < source->PlayCount(); ++seen.plays) {
      lines_.push_back("play " + TableIndex(*source) + " " + platform::FormatFieldValue(source->pitch) + " " + name);
      seen.state = State::kPlaying;
    }
    const State now = source->state();
    if (now != seen.state) {
      if (now == State::kPaused) {
        lines_.push_back("pause " + name);
      } else if (now == State::kPlaying) {
        lines_.push_back("resume " + name);
      } else if (source->loop || seen.state == State::kPaused) {
        // A one-shot that stops has (as far as a listener can tell) ended.
        lines_.push_back("stop " + name);
      }
      seen.state = now;
    }
  });
}

std::vector<std::string> SoundLog::Take() {
  std::vector<std::string> out;
  out.swap(lines_);
  return out;
}

}  // namespace driver
