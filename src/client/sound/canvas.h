#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace sound {

// A mono float buffer that synthesis writes into. A wrapping canvas adds what
// runs past its end back at its start, so a piece of music rendered on it
// loops with no seam at all.
class Canvas {
 public:
  Canvas(int sampleRate, double seconds, bool wrap = false);

  int Rate() const { return rate_; }
  std::size_t Size() const { return data_.size(); }
  float Seconds() const { return static_cast<float>(data_.size()) / static_cast<float>(rate_); }
  std::size_t At(double seconds) const { return static_cast<std::size_t>(seconds * rate_); }

  // Adds v at index i (wrapped onto the start when wrapping, dropped otherwise).
  void Add(std::size_t i, float v) {
    if (i < data_.size()) {
      data_[i] += v;
    } else if (wrap_ && !data_.empty()) {
      data_[i % data_.size()] += v;
    }
  }
  // How many samples of an event of `seconds` starting at `start` land on the
  // canvas: all of them when wrapping, none past the end otherwise.
  std::size_t Span(std::size_t start, double seconds) const {
    const std::size_t want = static_cast<std::size_t>(seconds * rate_);
    if (wrap_) return want;
    return start >= data_.size() ? 0 : std::min(want, data_.size() - start);
  }
  float& operator[](std::size_t i) { return data_[i]; }
  float operator[](std::size_t i) const { return data_[i]; }

  float Peak() const;
  // Scales so the loudest sample is `peak`; a silent canvas stays silent.
  void Normalize(float peak);
  // Scales to a loudness (RMS over the whole canvas) instead, for sounds that
  // must match others in level.
  void NormalizeRms(float rms);
  // Turns a wrapping canvas's loop so it starts `seconds` later: a note that
  // begins on the first beat then begins inside the loop, not on its seam.
  void DelayLoop(double seconds);
  // Short fades at both ends so a one-shot neither starts nor ends on a click.
  void FadeEnds(double inSeconds, double outSeconds);
  // Cuts a one-shot after its last sample above `fraction` of its peak (a
  // little later, fading), so its length is the length one hears.
  void TrimTail(float fraction, double fadeSeconds);
  // Makes a seamless loop out of a canvas rendered `overlapSeconds` longer than
  // the loop: the extra tail is cross-faded (equal power) into the start and cut.
  void FoldTailIntoStart(double overlapSeconds);

  std::vector<float> Take() { return std::move(data_); }

 private:
  int rate_;
  bool wrap_;
  std::vector<float> data_;
};

}  // namespace sound
