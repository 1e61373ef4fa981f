/*
 * Draws an engine's scene into memory with SDL's software renderer and measures the resulting
 * images. Surface, renderer and scene renderer are built in a chain, each needing the one before;
 * if a step fails the rest stay null and Draw returns an empty image.
 */
#include "offscreen.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_set>

namespace client_test {

Offscreen::Offscreen(int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (renderer_) scene_ = std::make_unique<client::SceneRenderer>(renderer_);
}

Offscreen::~Offscreen() {
  // Teardown runs against the order of building, since the scene renderer uses the renderer, which
  // draws into the surface.
  scene_.reset();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

client::Image Offscreen::Draw(const platform::Engine& engine, const platform::Button* ringed) {
  client::Image image;
  if (!scene_) return image;
  scene_->Draw(engine, surface_->w, surface_->h, std::nullopt, ringed);
  std::string error;
  client::ReadOutput(renderer_, image, &error);
  return image;
}

double DifferentShare(const client::Image& a, const client::Image& b, int left, int top, int w, int h, int tolerance) {
  // Images of unequal size, or an empty rectangle, count as wholly different.
  if (a.width != b.width || a.height != b.height || w <= 0 || h <= 0) return 1.0;
  long differing = 0, total = 0;
  for (int y = std::max(0, top); y < std::min(a.height, top + h); ++y) {
    for (int x = std::max(0, left); x < std::min(a.width, left + w); ++x) {
      const std::size_t i =
          (static_cast<std::size_t>(y) * static_cast<std::size_t>(a.width) + static_cast<std::size_t>(x)) * 4;
      bool differs = false;
      for (int c = 0; c < 3; ++c) differs |= std::abs(int(a.rgba[i + c]) - int(b.rgba[i + c])) > tolerance;
      differing += differs;
      ++total;
    }
  }
  // The rectangle is clipped to the image; one wholly outside leaves no pixels and gives 0.
  return total ? static_cast<double>(differing) / static_cast<double>(total) : 0.0;
}

int DistinctColours(const client::Image& image, int cap) {
  std::unordered_set<std::uint32_t> seen;
  // Samples every seventh pixel, so the count is a lower bound.
  for (std::size_t i = 0; i + 3 < image.rgba.size(); i += 4 * 7) {
    seen.insert(std::uint32_t(image.rgba[i]) << 16 | std::uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
    if (static_cast<int>(seen.size()) >= cap) break;
  }
  return static_cast<int>(seen.size());
}

}  // namespace client_test
