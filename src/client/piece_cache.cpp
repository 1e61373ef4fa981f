/*
 * Keeps one texture per owner and copies it to the screen while the piece's look, pixel box and
 * scale stay the same. On a miss the piece's shapes are captured, filled into a shared pixel
 * buffer and uploaded. EndFrame advances the counter that ages entries, so it belongs once at the
 * end of each frame.
 */
#include "client/piece_cache.h"

#include <cmath>

namespace client {
namespace {

constexpr std::uint64_t kKeepFrames = 60;

}  // namespace

PieceCache::PieceCache(SDL_Renderer* renderer) : renderer_(renderer) {}

PieceCache::~PieceCache() { Clear(); }

void PieceCache::Clear() {
  for (auto& [owner, e] : entries_) {
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  entries_.clear();
}

int PieceCache::TakeFillCount() {
  const int n = fills_;
  fills_ = 0;
  return n;
}

void PieceCache::Draw(Painter& painter, const void* owner, const std::string& look, float left, float top, float w,
                      float h, const std::function<void(Painter&)>& draw) {
  if (!painter.SoftFill() || w <= 0 || h <= 0) {
    draw(painter);
    return;
  }
  // The piece's box in whole output pixels, with room for the feather. The
  // filler cuts vertices to whole pixels, so the texture is only the same
  // picture at the same place: the place is part of the key.
  const SDL_FRect px = painter.ToPixels(left, top, w, h);
  // Negated so that a NaN size also falls back to direct drawing.
  if (!(px.w < 8192 && px.h < 8192)) {
    draw(painter);
    return;
  }
  // With px.x 10.4 and px.w 100.2 the box starts at 8 and is 106 wide, so it ends at 114, past the
  // piece's edge at 110.6.
  const SDL_Rect box{static_cast<int>(std::floor(px.x)) - 2, static_cast<int>(std::floor(px.y)) - 2,
                     static_cast<int>(std::ceil(px.w)) + 5, static_cast<int>(std::ceil(px.h)) + 5};
  std::string key = look;
  key += '@' + std::to_string(box.x) + ',' + std::to_string(box.y) + ',' + std::to_string(box.w) + ',' +
         std::to_string(box.h) + ',' + std::to_string(painter.PixelScale());
  Entry& e = entries_[owner];
  e.lastUsed = frame_;
  if (!e.texture || e.key != key) {
    painter.BeginCapture();
    draw(painter);
    pixels_.assign(static_cast<std::size_t>(box.w) * static_cast<std::size_t>(box.h), 0);
    painter.EndCapture(PixelLayer{pixels_.data(), box.w, box.h, box.w, box.x, box.y});
    if (!e.texture || e.w != box.w || e.h != box.h) {
      if (e.texture) SDL_DestroyTexture(e.texture);
      e.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, box.w, box.h);
      e.w = box.w;
      e.h = box.h;
      if (!e.texture) {
        // The erase ends the life of `e`, so nothing may use it afterwards. The capture took the
        // first drawing's shapes, hence the second draw.
        entries_.erase(owner);
        draw(painter);
        return;
      }
      SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    }
    SDL_UpdateTexture(e.texture, nullptr, pixels_.data(), box.w * 4);
    e.key = std::move(key);
    ++fills_;
  }
  // Shapes batched earlier must reach the renderer first, or they would land on top of this piece.
  painter.Flush();
  SDL_RenderCopy(renderer_, e.texture, nullptr, &box);
}

void PieceCache::EndFrame() {
  ++frame_;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // A piece last drawn in frame 10 is freed when the counter reaches 71.
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace client
