/*
 * Holds the whole-buffer operations on a canvas: level, fades, trimming and loop making. They work
 * in place on finished audio, so they belong after the last Add, and any step that changes samples
 * should precede the normalising one.
 */
#include "client/sound/canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sound {

Canvas::Canvas(int sampleRate, double seconds, bool wrap)
    : rate_(sampleRate), wrap_(wrap), data_(static_cast<std::size_t>(std::max(0.0, seconds) * sampleRate), 0.0f) {}

float Canvas::Peak() const {
  float peak = 0.0f;
  for (float v : data_) peak = std::max(peak, std::abs(v));
  return peak;
}

// The threshold keeps near-silence from being divided by almost zero and blown up.
void Canvas::Normalize(float peak) {
  const float current = Peak();
  if (current <= 1e-9f) return;
  const float gain = peak / current;
  for (float& v : data_) v *= gain;
}

void Canvas::NormalizeRms(float rms) {
  double sum = 0;
  for (float v : data_) sum += static_cast<double>(v) * v;
  if (data_.empty() || sum <= 1e-18) return;
  const float gain = rms / static_cast<float>(std::sqrt(sum / static_cast<double>(data_.size())));
  for (float& v : data_) v *= gain;
}

void Canvas::DelayLoop(double seconds) {
  const std::size_t n = data_.size();
  if (n == 0) return;
  const std::size_t d = static_cast<std::size_t>(seconds * rate_) % n;
  // Rotates to the right: with 10 samples and d = 3, old sample 7 comes first and old sample 0
  // lands at index 3.
  std::rotate(data_.begin(), data_.begin() + static_cast<std::ptrdiff_t>(n - d), data_.end());
}

void Canvas::FadeEnds(double inSeconds, double outSeconds) {
  const std::size_t n = data_.size();
  const std::size_t in = std::min(n, static_cast<std::size_t>(inSeconds * rate_));
  const std::size_t out = std::min(n, static_cast<std::size_t>(outSeconds * rate_));
  // A zero-length fade skips its loop, so nothing divides by zero. The outermost sample gets a
  // gain of exactly 0.
  for (std::size_t i = 0; i < in; ++i) data_[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) data_[n - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void Canvas::TrimTail(float fraction, double fadeSeconds) {
  const float floor = Peak() * fraction;
  std::size_t last = data_.size();
  while (last > 0 && std::abs(data_[last - 1]) <= floor) --last;
  const std::size_t fade = static_cast<std::size_t>(fadeSeconds * rate_);
  const std::size_t keep = std::min(data_.size(), last + fade);
  // With no room for a full cut the canvas is left as it is, unfaded.
  if (keep == data_.size() || keep == 0) return;
  data_.resize(keep);
  FadeEnds(0.0, fadeSeconds);
}

void Canvas::FoldTailIntoStart(double overlapSeconds) {
  const std::size_t x = static_cast<std::size_t>(overlapSeconds * rate_);
  // An overlap of half the canvas or more leaves it unchanged. Otherwise 11 seconds at 48 kHz with
  // a 1-second overlap become 480000 samples.
  if (x == 0 || x * 2 >= data_.size()) return;
  const std::size_t loop = data_.size() - x;
  for (std::size_t i = 0; i < x; ++i) {
    // The tail continues past the loop's end, so it flows into the start;
    // equal-power weights keep the level of uncorrelated noise steady.
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(x);
    const float fadeIn = std::sin(t * std::numbers::pi_v<float> / 2);
    const float fadeOut = std::cos(t * std::numbers::pi_v<float> / 2);
    data_[i] = data_[i] * fadeIn + data_[loop + i] * fadeOut;
  }
  data_.resize(loop);
}

}  // namespace sound
