#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "client/sound/clip.h"
#include "client/sound/soft_limiter.h"

namespace sound {

// What the game wants of one audio source.
enum class PlayState { kStopped, kPlaying, kPaused };

struct VoiceStatus {
  bool known = false;    // the mixer has a voice for this source
  bool playing = false;  // asked to play and not yet run off the end of its clip
  bool paused = false;
  double seconds = 0.0;  // position in the clip, as of the last rendered buffer
};

// Plays the game's audio sources from synthesised clips. The game thread
// describes each source with Sync() after every frame; the audio thread pulls
// the mix with Render(). The two meet only in a short-locked command list that
// Render takes without ever waiting, plus a few atomics, so Render stays real-time
// friendly: it never allocates, never waits and never looks up a clip.
class Mixer {
 public:
  // Finds a clip by id on the game thread; clips must outlive the mixer.
  using ClipLookup = std::function<const Clip*(std::string_view clipId)>;
  static constexpr int kMaxVoices = 256;

  Mixer(int sampleRate, int channels, ClipLookup lookup);

  // --- game thread ---
  // Brings a source's voice in line with the game's view of it: a new
  // `playCounter` restarts it from the start (every Play() counts), a new state
  // stops, pauses or resumes it, and loop, volume (0-1) and pitch (clamped to
  // 0.05-4; 1.2 plays 1/1.2 as long and higher) follow live. Returns false when
  // the clip is unknown (the voice stays silent) or no voice is free.
  bool Sync(std::uint64_t sourceId, std::string_view clipId, std::uint32_t playCounter, PlayState state, bool loop,
            float volume, float pitch);
  // The source is gone: its voice fades out within one buffer and is freed.
  void Forget(std::uint64_t sourceId);
  void ForgetAll();
  void SetMasterVolume(float volume);
  VoiceStatus Status(std::uint64_t sourceId) const;
  int VoiceCount() const { return static_cast<int>(voices_.size()); }

  // --- audio thread ---
  // Writes `frames` interleaved frames of the mix into `out`, limited so no
  // sample leaves [-1, 1]. A stop or pause synced before the call is silent by
  // the end of this buffer.
  void Render(float* out, int frames);

  // --- either thread ---
  int SampleRate() const { return rate_; }
  int Channels() const { return channels_; }
  std::uint64_t RenderedFrames() const { return rendered_.load(std::memory_order_relaxed); }

 private:
  enum class CommandType { kStart, kStop, kPause, kResume, kSet, kRelease };
  struct Command {
    CommandType type;
    int slot;
    const Clip* clip;
    std::uint32_t generation;
    bool loop;
    bool paused;
    float volume;
    float pitch;
  };
  struct GameVoice {
    int slot;
    std::string clipId;
    const Clip* clip;
    std::uint32_t counter;
    PlayState state;
    bool loop;
    float volume;
    float pitch;
    std::uint32_t generation;
  };
  enum class Phase { kIdle, kPlaying, kPaused };
  struct Voice {
    const Clip* clip = nullptr;
    Phase phase = Phase::kIdle;
    double position = 0.0;  // in clip frames
    bool loop = false;
    float volume = 0.0f;  // target
    float gain = 0.0f;    // where the ramp towards `volume` has got to
    float pitch = 1.0f;
    float fade = 1.0f;        // declick envelope: 0 silent, 1 open
    float fadeTarget = 1.0f;  // what the envelope moves to
    Phase afterFade = Phase::kPlaying;
    bool resetAfterFade = false;  // a stop rewinds once silent
    std::uint32_t generation = 0;
  };

  void Push(const Command& c);
  void Apply(const Command& c);
  void Start(Voice& v, const Command& c);
  void FadeOutTo(Voice& v, Phase after, bool reset);
  void MixVoice(Voice& v, int slot, float* out, int frames);
  void MixTail(Voice& v, float* out, int frames);

  int rate_;
  int channels_;
  ClipLookup lookup_;

  // Game thread only.
  std::unordered_map<std::uint64_t, GameVoice> voices_;
  std::vector<int> freeSlots_;

  // Shared.
  std::mutex queueMutex_;
  std::vector<Command> pending_;
  std::atomic<float> master_{1.0f};
  std::array<std::atomic<std::uint32_t>, kMaxVoices> ended_{};  // generation that ran off its end
  std::array<std::atomic<double>, kMaxVoices> position_{};
  std::atomic<std::uint64_t> rendered_{0};

  // Audio thread only.
  std::vector<Command> working_;
  std::array<Voice, kMaxVoices> slots_{};
  // Voices cut by a restart fade out here while their slot starts afresh.
  std::array<Voice, 32> tails_{};
  float masterGain_ = 1.0f;
  SoftLimiter limiter_;
};

}  // namespace sound
