#pragma once

#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "client/painter.h"

namespace client {

// The screen furniture (panels, buttons, toggles, bars) changes far less
// often than it is drawn: on the software renderer each piece is filled once
// into a texture and copied from then on, filled again only when its look
// changes (size, colour, caption state, pressed or lit) or it moves. Other
// renderers draw the shapes every frame, which costs them little.
class PieceCache {
 public:
  explicit PieceCache(SDL_Renderer* renderer);
  ~PieceCache();
  PieceCache(const PieceCache&) = delete;
  PieceCache& operator=(const PieceCache&) = delete;

  // Draws one piece: `owner` names its place on the screen (an object),
  // `look` everything its drawing depends on; `draw` draws it with shapes
  // only, inside the logical rectangle (left, top, w, h).
  void Draw(Painter& painter, const void* owner, const std::string& look, float left, float top, float w, float h,
            const std::function<void(Painter&)>& draw);
  // Frees pieces not drawn for a while.
  void EndFrame();
  void Clear();

  // Pieces filled since the last call (for tests: a still screen fills none).
  int TakeFillCount();

 private:
  struct Entry {
    std::string key;  // the look and its place in output pixels
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
    std::uint64_t lastUsed = 0;
  };

  SDL_Renderer* renderer_;
  std::map<const void*, Entry> entries_;
  std::vector<std::uint32_t> pixels_;
  std::uint64_t frame_ = 0;
  int fills_ = 0;
};

}  // namespace client
