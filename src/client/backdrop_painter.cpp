/*
 * Draws a named backdrop in two layers: a still picture, kept as a texture per name and pixel
 * size, and moving details painted over it in each call. Draw() looks the texture up or renders it
 * once through DrawStill(), then adds DrawLive() under the same transform. When textures cannot
 * serve as render targets, the still part is painted straight to the output instead. The textures
 * belong to this object and are destroyed by Clear(), which the destructor also calls.
 */
#include "client/backdrop_painter.h"

#include <cmath>

#include "client/backdrop_scenes.h"

namespace client {

BackdropPainter::BackdropPainter(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info;
  // If the query fails, targets_ keeps its initial true, and the first failed attempt in Draw()
  // turns it off.
  if (SDL_GetRendererInfo(renderer_, &info) == 0) targets_ = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

BackdropPainter::~BackdropPainter() { Clear(); }

void BackdropPainter::Clear() {
  for (auto& [key, texture] : cache_) SDL_DestroyTexture(texture);
  cache_.clear();
}

namespace {

// The menus name two arenas differently.
std::string_view Canonical(std::string_view look) {
  if (look == "backdrop.harbor") return "backdrop.docks";
  if (look == "backdrop.forest") return "backdrop.woods";
  return look;
}

}  // namespace

void BackdropPainter::DrawStill(Painter& p, std::string_view look, float w, float h) {
  look = Canonical(look);
  if (look == "backdrop.arena")
    backdrops::ArenaStill(p, w, h);
  else if (look == "backdrop.arena.left")
    backdrops::ArenaSideStill(p, w, h, true);
  else if (look == "backdrop.arena.right")
    backdrops::ArenaSideStill(p, w, h, false);
  else if (look == "backdrop.dojo")
    backdrops::DojoStill(p, w, h);
  else if (look == "backdrop.woods")
    backdrops::WoodsStill(p, w, h);
  else if (look == "backdrop.docks")
    backdrops::DocksStill(p, w, h);
  else if (look == "backdrop.menu")
    backdrops::MenuStill(p, w, h);
  else if (look == "backdrop.splash")
    backdrops::SplashStill(p, w, h);
  else if (look == "backdrop.rules")
    backdrops::RulesStill(p, w, h);
  else
    backdrops::PlainStill(p, w, h);
}

// A look without a branch here, such as the arena sides or the rules, has no moving part.
void BackdropPainter::DrawLive(Painter& p, std::string_view look, float w, float h, double clock) {
  look = Canonical(look);
  if (look == "backdrop.arena")
    backdrops::ArenaLive(p, w, h, clock);
  else if (look == "backdrop.dojo")
    backdrops::DojoLive(p, w, h, clock);
  else if (look == "backdrop.woods")
    backdrops::WoodsLive(p, w, h, clock);
  else if (look == "backdrop.docks")
    backdrops::DocksLive(p, w, h, clock);
  else if (look == "backdrop.menu" || look == "backdrop.splash")
    backdrops::PetalsLive(p, w, h, clock);
}

void BackdropPainter::Draw(Painter& painter, std::string_view look, float x, float y, float w, float h,
                           platform::Color tint, double clock) {
  if (w <= 0 || h <= 0) return;
  const float left = x - w / 2, top = y - h / 2;
  // Sized from the scale alone: where it sits (a shake) must not change it.
  const int pw = static_cast<int>(std::ceil(w * painter.PixelScale() - 1e-3f)),
            ph = static_cast<int>(std::ceil(h * painter.PixelScale() - 1e-3f));
  SDL_Texture* texture = nullptr;
  // Sizes are rounded up, less a small tolerance: 1280 wide at a scale of 1.5 gives 1920, and
  // float noise just above that does not make it 1921. Beyond 8192 pixels a side the still part is
  // drawn directly.
  if (targets_ && pw > 0 && ph > 0 && pw <= 8192 && ph <= 8192) {
    Key key{std::string(look), pw, ph};
    if (auto it = cache_.find(key); it != cache_.end()) {
      texture = it->second;
    } else {
      // What the painter has queued belongs to the current target and must go out before the
      // target changes.
      painter.Flush();
      texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, pw, ph);
      if (texture) {
        // Target and clip are remembered so that the caller's drawing can carry on unchanged after
        // the picture is made.
        SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
        SDL_Rect clip;
        const bool clipped = SDL_RenderIsClipEnabled(renderer_);
        SDL_RenderGetClipRect(renderer_, &clip);
        // A full-screen backdrop is opaque and copied without blending (the
        // cheapest full-screen fill there is); a piece keeps its transparency.
        const bool opaque = w >= 1280 && h >= 720;
        SDL_SetTextureBlendMode(texture, opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (SDL_SetRenderTarget(renderer_, texture) == 0) {
          SDL_SetRenderDrawColor(renderer_, 0, 0, 0, opaque ? 255 : 0);
          SDL_RenderClear(renderer_);
          Painter still(renderer_);
          // Maps logical units to texture pixels: 1920 pixels for a width of 1280 is a scale of
          // 1.5.
          still.SetView(static_cast<float>(pw) / w, 0, 0);
          DrawStill(still, look, w, h);
          still.Flush();
          SDL_SetRenderTarget(renderer_, previous);
          if (clipped) SDL_RenderSetClipRect(renderer_, &clip);
          cache_[key] = texture;
        } else {
          SDL_DestroyTexture(texture);
          texture = nullptr;
          // Gives up on targets for good, so later frames draw directly rather than fail again
          // each time.
          targets_ = false;
        }
      } else {
        targets_ = false;
      }
    }
  }
  const SDL_Color t{tint.r, tint.g, tint.b, tint.a};
  // The scenes draw from (0, 0) at their top left corner, so the origin is moved there from the
  // centre.
  painter.PushTransform(Affine::Translate(left, top));
  if (texture) {
    painter.Texture(texture, 0, 0, w, h, t);
  } else {
    DrawStill(painter, look, w, h);
  }
  DrawLive(painter, look, w, h, clock);
  painter.PopTransform();
}

}  // namespace client
