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
    case TextRenderer::Face::kSans: return "DejaVuSans.ttf";
    case TextRenderer::Face::kSansBold: return "DejaVuSans-Bold.ttf";
    case TextRenderer::Face::kSerifBold: return "DejaVuSerif-Bold.ttf";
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

TextRenderer::Entry* TextRenderer::Get(Painter& painter, const std::string& text, const Style& style) {
  if (!ready_ || text.empty()) return nullptr;
  const float scale = painter.PixelScale();
  const int pixels = std::clamp(static_cast<int>(std::lround(style.size * scale)), 6, 400);
  const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth * scale)) : 0;
  Key key{text, static_cast<int>(style.face), pixels, wrap};
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    TTF_Font* font = FontFor(style.face, pixels);
    if (!font) return nullptr;
    SDL_Color white{255, 255, 255, 255};
    if (wrap > 0) {
      TTF_SetFontWrappedAlign(font, style.align == Align::kLeft    ? TTF_WRAPPED_ALIGN_LEFT
                                    : style.align == Align::kRight ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_CENTER);
    }
    auto render = [&]() {
      return wrap > 0 ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(wrap))
                      : TTF_RenderUTF8_Blended(font, text.c_str(), white);
    };
    SDL_Surface* surface = render();
    if (!surface) return nullptr;
    Entry e;
    e.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    e.w = surface->w;
    e.h = surface->h;
    SDL_FreeSurface(surface);
    if (!e.texture) return nullptr;
    SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
    // A dark stroke keeps light text readable on light backdrops.
    e.stroke = std::max(1, pixels / 14);
    TTF_SetFontOutline(font, e.stroke);
    if (SDL_Surface* stroked = render()) {
      e.outline = SDL_CreateTextureFromSurface(renderer_, stroked);
      e.ow = stroked->w;
      e.oh = stroked->h;
      SDL_FreeSurface(stroked);
      if (e.outline) SDL_SetTextureBlendMode(e.outline, SDL_BLENDMODE_BLEND);
    }
    TTF_SetFontOutline(font, 0);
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
      painter.Texture(e->outline, left - s + d * 0.5f, top - s + d, ow, oh, {0, 0, 0, static_cast<Uint8>(style.color.a * 0.4f)});
      painter.Texture(e->outline, left - s, top - s, ow, oh, {20, 12, 16, static_cast<Uint8>(style.color.a * 0.8f)});
    } else {
      painter.Texture(e->texture, left + d * 0.6f, top + d, w, h, {0, 0, 0, static_cast<Uint8>(style.color.a * 0.55f)});
    }
  }
  painter.Texture(e->texture, left, top, w, h, style.color);
}

void TextRenderer::EndFrame() {
  ++frame_;
  for (auto it = cache_.begin(); it != cache_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      SDL_DestroyTexture(it->second.texture);
      if (it->second.outline) SDL_DestroyTexture(it->second.outline);
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace client
