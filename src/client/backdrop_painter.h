#pragma once

#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <tuple>

#include "client/painter.h"
#include "platform/engine/math.h"

namespace client {

// The four arenas and any other "backdrop.<name>": the still part of each is
// drawn once into a texture the size of its place on the output and reused
// every frame; only a few moving details (flags, lantern glow, drifting
// leaves, moonlight on the water) are drawn live.
class BackdropPainter {
 public:
  explicit BackdropPainter(SDL_Renderer* renderer);
  ~BackdropPainter();
  BackdropPainter(const BackdropPainter&) = delete;
  BackdropPainter& operator=(const BackdropPainter&) = delete;

  // (x, y) is the centre, w x h the logical size.
  void Draw(Painter& painter, std::string_view look, float x, float y, float w, float h, platform::Color tint,
            double clock);
  // Drops every cached texture (the output was resized or its targets reset).
  void Clear();

  // The still part, drawn directly in a w x h frame at the origin (the cache
  // fills itself with this; also used when the renderer has no target textures).
  static void DrawStill(Painter& painter, std::string_view look, float w, float h);
  static void DrawLive(Painter& painter, std::string_view look, float w, float h, double clock);

 private:
  using Key = std::tuple<std::string, int, int>;
  SDL_Renderer* renderer_;
  std::map<Key, SDL_Texture*> cache_;
  bool targets_ = true;
};

}  // namespace client
