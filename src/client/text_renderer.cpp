#include "client/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace client {
namespace {

constexpr const char* kDebianFontDir = "/usr/share/fonts/truetype/dejavu";
constexpr std::uint64_t kKeepFrames = 90;

const char* FileFor(TextRenderer::Face face) {
  switch (face) {
    case TextRenderer::Face::kSans:
      return "DejaVuSans.ttf";
    case TextRenderer::Face::kSansBold:
      return "DejaVuSans-Bold.ttf";
    case TextRenderer::Face::kSerifBold:
      return "DejaVuSerif-Bold.ttf";
  }
  return "DejaVuSans-Bold.ttf";
}

}  // namespace

TextRenderer::TextRenderer(SDL_Renderer* renderer, std::string fontDir)
    : renderer_(renderer), dir_(fontDir.empty() ? kDebianFontDir : std::move(fontDir)) {
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      error_ = std::string("SDL_ttf: ") + TTF_GetError();
      return;
    }
    ownsTtf_ = true;
  }
  const auto sans = std::filesystem::path(dir_) / FileFor(Face::kSansBold);
  if (!std::filesystem::exists(sans)) {
    error_ = "no font at " + sans.string() + " (install fonts-dejavu-core)";
    return;
  }
  ready_ = true;
}

TextRenderer::~TextRenderer() {
  for (auto& [key, e] : cache_) {
    SDL_DestroyTexture(e.texture);
    if (e.shadow) SDL_DestroyTexture(e.shadow);
    if (e.outline) SDL_DestroyTexture(e.outline);
  }
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  if (ownsTtf_) TTF_Quit();
}

TTF_Font* TextRenderer::FontFor(Face face, int pixels) {
  auto key = std::make_pair(static_cast<int>(face), pixels);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  std::string path = (std::filesystem::path(dir_) / FileFor(face)).string();
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
  if (!font && face != Face::kSansBold) {
    path = (std::filesystem::path(dir_) / FileFor(Face::kSansBold)).string();
    font = TTF_OpenFont(path.c_str(), pixels);
  }
  fonts_[key] = font;
  return font;
}

namespace {

std::uint32_t Packed(SDL_Color c) {
  return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
         static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

// The shadow layers' colours for text of colour `c`.
SDL_Color ShadowColour(SDL_Color c) { return {0, 0, 0, static_cast<Uint8>(c.a * 0.4f)}; }
SDL_Color OutlineColour(SDL_Color c) { return {20, 12, 16, static_cast<Uint8>(c.a * 0.8f)}; }
SDL_Color PlainShadowColour(SDL_Color c) { return {0, 0, 0, static_cast<Uint8>(c.a * 0.55f)}; }

// Scales a rendered text's alpha, as a texture's alpha modulation would when
// drawn. SDL_ttf could take the alpha itself, but then it merges the
// overlapping strokes of neighbouring letters differently.
void ApplyAlpha(SDL_Surface* surface, Uint8 alpha) {
  if (alpha == 255 || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  if (SDL_LockSurface(surface) != 0) return;
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      const std::uint32_t a = (row[x] >> 24) * alpha;
      row[x] = (row[x] & 0xffffffu) | ((a + 127) / 255) << 24;
    }
  }
  SDL_UnlockSurface(surface);
}

}  // namespace

TextRenderer::Entry* TextRenderer::Get(Painter& painter, const std::string& text, const Style& style) {
  if (!ready_ || text.empty()) return nullptr;
  const float scale = painter.PixelScale();
  const int pixels = std::clamp(static_cast<int>(std::lround(style.size * scale)), 6, 400);
  const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth * scale)) : 0;
  Key key{text,
          static_cast<int>(style.face),
          pixels,
          wrap,
          wrap > 0 ? static_cast<int>(style.align) : 0,
          Packed(style.color),
          style.shadow};
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    TTF_Font* font = FontFor(style.face, pixels);
    if (!font) return nullptr;
    if (wrap > 0) {
      TTF_SetFontWrappedAlign(font, style.align == Align::kLeft    ? TTF_WRAPPED_ALIGN_LEFT
                                    : style.align == Align::kRight ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
    }
    auto render = [&](SDL_Color colour) {
      const SDL_Color opaque{colour.r, colour.g, colour.b, 255};
      SDL_Surface* out = wrap > 0
                             ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), opaque, static_cast<Uint32>(wrap))
                             : TTF_RenderUTF8_Blended(font, text.c_str(), opaque);
      if (out) ApplyAlpha(out, colour.a);
      return out;
    };
    auto upload = [&](SDL_Surface* surface) {
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
      if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      return t;
    };
    SDL_Surface* surface = render(style.color);
    if (!surface) return nullptr;
    Entry e;
    e.texture = upload(surface);
    e.w = surface->w;
    e.h = surface->h;
    if (!e.texture) {
      SDL_FreeSurface(surface);
      return nullptr;
    }
    if (style.shadow) {
      // A dark stroke keeps light text readable on light backdrops.
      e.stroke = std::max(1, pixels / 14);
      TTF_SetFontOutline(font, e.stroke);
      if (SDL_Surface* stroked = render(OutlineColour(style.color))) {
        e.outline = upload(stroked);
        e.ow = stroked->w;
        e.oh = stroked->h;
        SDL_FreeSurface(stroked);
      }
      if (SDL_Surface* stroked = render(ShadowColour(style.color))) {
        e.shadow = upload(stroked);
        SDL_FreeSurface(stroked);
      }
      TTF_SetFontOutline(font, 0);
      if (!e.outline) {
        // No stroke: a soft copy of the text itself below it.
        if (SDL_Surface* plain = render(PlainShadowColour(style.color))) {
          e.shadow = upload(plain);
          SDL_FreeSurface(plain);
        }
      }
    }
    SDL_FreeSurface(surface);
    it = cache_.emplace(std::move(key), e).first;
  }
  it->second.lastUsed = frame_;
  return &it->second;
}

SDL_FPoint TextRenderer::Measure(Painter& painter, const std::string& text, const Style& style) {
  Entry* e = Get(painter, text, style);
  if (!e) return {0, 0};
  return {e->w / painter.PixelScale(), e->h / painter.PixelScale()};
}

void TextRenderer::Draw(Painter& painter, const std::string& text, float x, float y, const Style& style) {
  Entry* e = Get(painter, text, style);
  if (!e) return;
  const float w = e->w / painter.PixelScale(), h = e->h / painter.PixelScale();
  float left = x - w / 2;
  if (style.align == Align::kLeft) left = x;
  if (style.align == Align::kRight) left = x - w;
  const float top = y - h / 2;
  if (style.shadow) {
    const float scale = painter.PixelScale();
    const float d = std::max(1.5f, style.size / 16);
    if (e->outline) {
      const float s = e->stroke / scale, ow = e->ow / scale, oh = e->oh / scale;
      painter.Texture(e->shadow, left - s + d * 0.5f, top - s + d, ow, oh);
      painter.Texture(e->outline, left - s, top - s, ow, oh);
    } else {
      painter.Texture(e->shadow, left + d * 0.6f, top + d, w, h);
    }
  }
  painter.Texture(e->texture, left, top, w, h);
}

void TextRenderer::EndFrame() {
  ++frame_;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      if (it->second.shadow) SDL_DestroyTexture(it->second.shadow);
      if (it->second.outline) SDL_DestroyTexture(it->second.outline);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace client
