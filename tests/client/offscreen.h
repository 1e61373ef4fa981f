#pragma once

#include <SDL.h>

#include <memory>

#include "client/png_writer.h"
#include "client/scene_renderer.h"

namespace client_test {

// A 1280x720 software renderer drawing into memory: the client's drawing
// with no display.
class Offscreen {
 public:
  Offscreen(int width = 1280, int height = 720);
  ~Offscreen();
  Offscreen(const Offscreen&) = delete;
  Offscreen& operator=(const Offscreen&) = delete;

  SDL_Renderer* renderer() const { return renderer_; }
  client::SceneRenderer& scene() { return *scene_; }
  // Draws the engine's scene (with `ringed` ringed for the keys) and returns what was drawn.
  client::Image Draw(const platform::Engine& engine, const platform::Button* ringed = nullptr);

 private:
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unique_ptr<client::SceneRenderer> scene_;
};

// Share of pixels in the rectangle (left, top, w, h) whose colour differs by
// more than `tolerance` in some channel between two images of the same size.
double DifferentShare(const client::Image& a, const client::Image& b, int left, int top, int w, int h,
                      int tolerance = 40);
// Distinct colours in an image (capped at `cap`).
int DistinctColours(const client::Image& image, int cap = 1000);

}  // namespace client_test
