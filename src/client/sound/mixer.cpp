/*
 * Plays clips in a fixed set of slots, split between a game side and an audio side. Sync and
 * Forget compare the wanted state with voices_ and queue commands for a slot; Render takes the
 * queue, applies it in order, mixes tails and slots, then applies master volume and the limiter.
 * Ended generations and positions come back through atomics that Status reads. The mutex guards
 * only the queue, so calls that use voices_ must not overlap, and slots_ and tails_ belong to the
 * audio thread.
 */
#include "client/sound/mixer.h"

#include <algorithm>
#include <cmath>

namespace sound {
namespace {

// Stops, pauses and restarts fade over this many frames (1.3 ms at 48 kHz),
// shortened to fit a smaller buffer, so they never click.
constexpr int kDeclickFrames = 64;
// Lock attempts per buffer before the commands wait for the next one.
constexpr int kLockTries = 64;

// The finite test comes first because clamp would let a NaN through, and one NaN spoils the sums
// it enters.
float ClampVolume(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }
float ClampPitch(float p) { return std::isfinite(p) ? std::clamp(p, 0.05f, 4.0f) : 1.0f; }

}  // namespace

Mixer::Mixer(int sampleRate, int channels, ClipLookup lookup)
    : rate_(sampleRate), channels_(std::clamp(channels, 1, 2)), lookup_(std::move(lookup)), limiter_(sampleRate) {
  // Filled from the top down so that slot 0 is at the back and is handed out first.
  for (int s = kMaxVoices - 1; s >= 0; --s) freeSlots_.push_back(s);
  // Both queues are reserved because Render swaps them, and either one may be the next to receive
  // commands.
  pending_.reserve(1024);
  working_.reserve(1024);
}

void Mixer::Push(const Command& c) {
  std::lock_guard lock(queueMutex_);
  pending_.push_back(c);
}

// Takes the full wanted state of a source and queues only the difference from the last call.
// Returns false when there is no free slot or the lookup found no clip.
bool Mixer::Sync(std::uint64_t sourceId, std::string_view clipId, std::uint32_t playCounter, PlayState state, bool loop,
                 float volume, float pitch) {
  volume = ClampVolume(volume);
  pitch = ClampPitch(pitch);
  auto it = voices_.find(sourceId);
  const bool fresh = it == voices_.end();
  if (fresh) {
    // Nothing is stored in this case, so a later call with the same id tries again.
    if (freeSlots_.empty()) return false;
    GameVoice v{freeSlots_.back(),
                std::string(clipId),
                lookup_(clipId),
                playCounter,
                PlayState::kStopped,
                loop,
                volume,
                pitch,
                0};
    freeSlots_.pop_back();
    it = voices_.emplace(sourceId, std::move(v)).first;
  }
  GameVoice& v = it->second;
  const bool clipChanged = !fresh && clipId != v.clipId;
  if (clipChanged) {
    v.clipId = std::string(clipId);
    v.clip = lookup_(clipId);
  }
  // A changed counter means play was called again, which restarts the clip even if the state still
  // reads playing.
  const bool replayed = !fresh && playCounter != v.counter;
  v.counter = playCounter;
  const auto start = [&](bool paused) {
    // Numbers the starts of a source, so the end mark of its previous play doesn't count for this
    // one: after play 3 ends, play 4 counts as playing before the audio thread has seen it.
    ++v.generation;
    Push({CommandType::kStart, v.slot, v.clip, v.generation, loop, paused, volume, pitch});
  };
  bool sentParams = false;
  if (state == PlayState::kStopped) {
    if (v.state != PlayState::kStopped || replayed || clipChanged) {
      Push({CommandType::kStop, v.slot, nullptr, 0, false, false, 0, 0});
    }
  } else if (fresh || replayed || clipChanged || v.state == PlayState::kStopped) {
    // A source first seen paused was played and paused within one frame: it
    // waits at its start.
    start(state == PlayState::kPaused);
    // The start command already carries loop, volume and pitch, so a separate set command would be
    // redundant.
    sentParams = true;
  } else if (state != v.state) {
    // Neither the old nor the new state can be stopped here, so the change is between playing and
    // paused.
    Push({state == PlayState::kPaused ? CommandType::kPause : CommandType::kResume, v.slot, nullptr, 0, false, false, 0,
          0});
  }
  if (!sentParams && (loop != v.loop || volume != v.volume || pitch != v.pitch)) {
    Push({CommandType::kSet, v.slot, nullptr, 0, loop, false, volume, pitch});
  }
  // Saved only now, since the comparisons above need the previous values.
  v.state = state;
  v.loop = loop;
  v.volume = volume;
  v.pitch = pitch;
  return v.clip != nullptr;
}

void Mixer::Forget(std::uint64_t sourceId) {
  const auto it = voices_.find(sourceId);
  if (it == voices_.end()) return;
  // The slot goes back on the free list at once: its release command runs in
  // the audio thread before any later start of the same slot.
  Push({CommandType::kRelease, it->second.slot, nullptr, 0, false, false, 0, 0});
  freeSlots_.push_back(it->second.slot);
  voices_.erase(it);
}

void Mixer::ForgetAll() {
  while (!voices_.empty()) Forget(voices_.begin()->first);
}

void Mixer::SetMasterVolume(float volume) { master_.store(ClampVolume(volume), std::memory_order_relaxed); }

VoiceStatus Mixer::Status(std::uint64_t sourceId) const {
  const auto it = voices_.find(sourceId);
  if (it == voices_.end()) return {};
  const GameVoice& v = it->second;
  VoiceStatus s;
  s.known = true;
  s.paused = v.state == PlayState::kPaused;
  // The acquire load pairs with the release store on the audio thread. A start counts as playing
  // as soon as Sync has recorded it.
  s.playing = v.state == PlayState::kPlaying && v.clip != nullptr &&
              ended_[static_cast<std::size_t>(v.slot)].load(std::memory_order_acquire) != v.generation;
  // The position as of the last rendered buffer, so it trails the game's own changes slightly.
  s.seconds = position_[static_cast<std::size_t>(v.slot)].load(std::memory_order_relaxed);
  return s;
}

// ---- audio thread ----

void Mixer::Start(Voice& v, const Command& c) {
  if (v.phase != Phase::kIdle && v.fade > 0.0f && v.clip != nullptr) {
    // Let the cut-off sound fade in a tail voice instead of clicking.
    for (Voice& t : tails_) {
      if (t.phase == Phase::kIdle) {
        // The copy takes position, gain and pitch along, so the old sound carries on from where it
        // was. If no tail is idle, it is cut without a fade.
        t = v;
        t.phase = Phase::kPlaying;
        t.fadeTarget = 0.0f;
        break;
      }
    }
  }
  v.clip = c.clip;
  v.generation = c.generation;
  v.position = 0.0;
  v.loop = c.loop;
  v.volume = c.volume;
  // Set directly, or the new clip would glide from the volume of the one before it.
  v.gain = c.volume;
  v.pitch = c.pitch;
  v.fade = 1.0f;  // clips begin at silence by design, no ramp needed
  v.fadeTarget = 1.0f;
  v.resetAfterFade = false;
  v.phase = c.paused ? Phase::kPaused : Phase::kPlaying;
  if (c.clip == nullptr || c.clip->Frames() == 0) {
    v.phase = Phase::kIdle;
    // A missing or empty clip counts as ended at once, or its source would never stop playing. The
    // index comes from the address, so the voice must be an element of slots_.
    ended_[static_cast<std::size_t>(&v - slots_.data())].store(c.generation, std::memory_order_release);
  }
}

void Mixer::FadeOutTo(Voice& v, Phase after, bool reset) {
  if (v.phase != Phase::kPlaying) {
    // Nothing sounding: the change takes effect at once (pausing a stopped
    // voice leaves it stopped).
    if (after == Phase::kIdle) v.phase = Phase::kIdle;
    if (reset) v.position = 0.0;
    return;
  }
  // The voice stays in the playing phase while it fades; MixVoice switches it once the fade
  // reaches zero. A stop that arrives during a pause fade simply replaces the goal.
  v.fadeTarget = 0.0f;
  v.afterFade = after;
  v.resetAfterFade = reset;
}

void Mixer::Apply(const Command& c) {
  Voice& v = slots_[static_cast<std::size_t>(c.slot)];
  switch (c.type) {
    case CommandType::kStart:
      Start(v, c);
      break;
    case CommandType::kStop:
      FadeOutTo(v, Phase::kIdle, true);
      break;
    case CommandType::kPause:
      FadeOutTo(v, Phase::kPaused, false);
      break;
    case CommandType::kResume:
      if (v.phase == Phase::kPaused) {
        v.phase = Phase::kPlaying;
        v.fade = 0.0f;  // resuming mid-clip: ramp in
        v.fadeTarget = 1.0f;
      } else if (v.phase == Phase::kPlaying && v.fadeTarget == 0.0f && v.afterFade == Phase::kPaused) {
        v.fadeTarget = 1.0f;  // paused and resumed before the fade ended
      }
      break;
    case CommandType::kSet:
      v.loop = c.loop;
      // Only the target changes here; MixVoice moves the gain to it across the next buffer it
      // mixes.
      v.volume = c.volume;
      v.pitch = c.pitch;
      break;
    case CommandType::kRelease:
      FadeOutTo(v, Phase::kIdle, true);
      break;
  }
}

void Mixer::MixVoice(Voice& v, int slot, float* out, int frames) {
  const Clip& clip = *v.clip;
  const std::size_t length = clip.Frames();
  const int inCh = clip.channels;
  // Clip frames per output frame: a 44100 Hz clip at pitch 1 on a 48000 Hz output advances by
  // 0.91875.
  const double step = static_cast<double>(v.pitch) * clip.sampleRate / rate_;
  // A 32-frame buffer uses a ramp of 32, so a full fade still completes within one buffer.
  const int ramp = std::max(1, std::min(kDeclickFrames, frames));
  const float fadeStep = 1.0f / static_cast<float>(ramp);
  const float gainStep = (v.volume - v.gain) / static_cast<float>(frames);
  const float* data = clip.samples.data();
  // Capping the channel index lets a mono clip feed both outputs.
  const auto sampleAt = [&](std::size_t frame, int ch) { return data[frame * inCh + std::min(ch, inCh - 1)]; };
  bool ended = false;
  for (int f = 0; f < frames; ++f) {
    if (v.fade != v.fadeTarget) {
      v.fade =
          v.fadeTarget > v.fade ? std::min(v.fadeTarget, v.fade + fadeStep) : std::max(v.fadeTarget, v.fade - fadeStep);
      // The rest of the buffer stays silent for this voice. Fade and target return to 1 so that a
      // later start or resume doesn't inherit a finished fade.
      if (v.fade == 0.0f && v.fadeTarget == 0.0f) {
        v.phase = v.afterFade;
        if (v.resetAfterFade) v.position = 0.0;
        v.fadeTarget = 1.0f;
        v.fade = 1.0f;
        break;
      }
    }
    v.gain += gainStep;
    // Linear interpolation between the two clip frames around the position.
    const std::size_t i0 = static_cast<std::size_t>(v.position);
    const float frac = static_cast<float>(v.position - static_cast<double>(i0));
    std::size_t i1 = i0 + 1;
    // A loop blends its last frame into its first, so the seam has no step; a one-shot repeats its
    // last frame rather than read past the end.
    if (i1 >= length) i1 = v.loop ? 0 : i0;
    const float g = v.gain * v.fade;
    if (channels_ == 1) {
      float s0 = sampleAt(i0, 0), s1 = sampleAt(i1, 0);
      if (inCh == 2) {
        s0 = 0.5f * (s0 + sampleAt(i0, 1));
        s1 = 0.5f * (s1 + sampleAt(i1, 1));
      }
      out[f] += g * (s0 + (s1 - s0) * frac);
    } else {
      for (int ch = 0; ch < 2; ++ch) {
        const float s0 = sampleAt(i0, ch), s1 = sampleAt(i1, ch);
        out[f * 2 + ch] += g * (s0 + (s1 - s0) * frac);
      }
    }
    v.position += step;
    if (v.position >= static_cast<double>(length)) {
      if (v.loop) {
        // One step can be longer than a tiny clip, so a single subtraction might not be enough:
        // with length 3, position 6.9 becomes 0.9.
        v.position = std::fmod(v.position, static_cast<double>(length));
      } else {
        ended = true;
        break;
      }
    }
  }
  v.gain = v.volume;
  if (ended) {
    v.phase = Phase::kIdle;
    v.position = 0.0;
    // Tails pass slot -1, since the slot they came from is already playing something newer.
    if (slot >= 0) ended_[static_cast<std::size_t>(slot)].store(v.generation, std::memory_order_release);
  }
}

void Mixer::MixTail(Voice& t, float* out, int frames) {
  // At most one ramp long, which matches the ramp MixVoice works out from this count, so the tail
  // reaches zero by its last frame.
  const int n = std::min(frames, kDeclickFrames);
  t.fadeTarget = 0.0f;
  t.afterFade = Phase::kIdle;
  t.resetAfterFade = true;
  MixVoice(t, -1, out, n);
  t.phase = Phase::kIdle;  // a tail lasts one ramp at most
}

void Mixer::Render(float* out, int frames) {
  if (frames <= 0) return;
  std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * channels_, 0.0f);
  for (int attempt = 0; attempt < kLockTries; ++attempt) {
    // The audio thread must not wait for the game thread. If all attempts fail, the commands stay
    // queued in order for the next buffer.
    if (queueMutex_.try_lock()) {
      // working_ is empty at this point, so the swap hands the game side an empty queue at the
      // cost of exchanging pointers.
      std::swap(pending_, working_);
      queueMutex_.unlock();
      break;
    }
  }
  for (const Command& c : working_) Apply(c);
  // Clearing keeps the capacity, so the queues rarely need to allocate again.
  working_.clear();

  for (Voice& t : tails_) {
    if (t.phase != Phase::kIdle && t.clip != nullptr) MixTail(t, out, frames);
  }
  for (int s = 0; s < kMaxVoices; ++s) {
    Voice& v = slots_[static_cast<std::size_t>(s)];
    if (v.phase == Phase::kPlaying && v.clip != nullptr) MixVoice(v, s, out, frames);
    // Paused and stopped voices publish too, so a position reset by a stop becomes visible.
    if (v.clip != nullptr) {
      position_[static_cast<std::size_t>(s)].store(v.position / v.clip->sampleRate, std::memory_order_relaxed);
    }
  }
  // Master volume glides across the buffer rather than stepping.
  const float target = master_.load(std::memory_order_relaxed);
  const float stepGain = (target - masterGain_) / static_cast<float>(frames);
  for (int f = 0; f < frames; ++f) {
    masterGain_ += stepGain;
    for (int ch = 0; ch < channels_; ++ch) out[f * channels_ + ch] *= masterGain_;
  }
  // Removes the rounding left by the repeated additions, so a steady volume doesn't drift.
  masterGain_ = target;
  // Runs last, on the finished sum of voices after master volume, so it acts on the level that is
  // actually output.
  limiter_.Process(out, frames, channels_);
  rendered_.fetch_add(static_cast<std::uint64_t>(frames), std::memory_order_relaxed);
}

}  // namespace sound
