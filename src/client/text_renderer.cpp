/*
 * Turns strings into SDL textures and draws them at logical coordinates. Draw and Measure both go
 * through Get, which converts logical sizes to output pixels and looks the text up in cache_. On a
 * miss, Shape settles the line breaks or a smaller size, FontFor supplies the font, and the plain,
 * rim and shadow layers are rendered and stored together. Get stamps the entry with frame_, and
 * EndFrame advances that counter and frees entries left unstamped too long, so it belongs once at
 * the end of each frame. If construction fails, ready_ stays false and Get returns null, so Draw
 * does nothing and Measure gives zero.
 */
#include "client/text_renderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

namespace client {
namespace {

constexpr const char* kDebianFontDir = "/usr/share/fonts/truetype/dejavu";
// An entry last used at frame 100 is still kept when frame_ is 190 and is freed when EndFrame
// raises it to 191.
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
  // SDL_ttf may already be running for someone else; ownsTtf_ records that this object started it
  // and so has to stop it.
  if (!TTF_WasInit()) {
    if (TTF_Init() != 0) {
      error_ = std::string("SDL_ttf: ") + TTF_GetError();
      return;
    }
    ownsTtf_ = true;
  }
  // Only the bold sans file is required, because FontFor falls back to it when another face cannot
  // be opened.
  const auto sans = std::filesystem::path(dir_) / FileFor(Face::kSansBold);
  if (!std::filesystem::exists(sans)) {
    error_ = "no font at " + sans.string() + " (install fonts-dejavu-core)";
    return;
  }
  ready_ = true;
}

// The renderer must outlive this object, since SDL destroys a renderer's textures along with it.
// Fonts are closed before TTF_Quit shuts their library down.
TextRenderer::~TextRenderer() {
  for (auto& [key, e] : cache_) {
    SDL_DestroyTexture(e.texture);
    if (e.shadow) SDL_DestroyTexture(e.shadow);
    if (e.outline) SDL_DestroyTexture(e.outline);
  }
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
  if (ownsTtf_) TTF_Quit();
}

// Opens each face and pixel size once and keeps the handle until destruction. The key holds the
// requested face, so a fallback to bold sans is remembered under the face that failed.
TTF_Font* TextRenderer::FontFor(Face face, int pixels) {
  auto key = std::make_pair(static_cast<int>(face), pixels);
  if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
  std::string path = (std::filesystem::path(dir_) / FileFor(face)).string();
  TTF_Font* font = TTF_OpenFont(path.c_str(), pixels);
  if (!font && face != Face::kSansBold) {
    path = (std::filesystem::path(dir_) / FileFor(Face::kSansBold)).string();
    font = TTF_OpenFont(path.c_str(), pixels);
  }
  // A null result is stored too, so a font that cannot be opened is not looked for on disk again
  // at every call.
  fonts_[key] = font;
  return font;
}

namespace {

// Makes the colour comparable for the cache key, red in the top byte: {255, 128, 0, 255} gives
// 0xFF8000FF. Alpha is included, so a fading text gets a separate entry for each alpha it passes
// through.
std::uint32_t Packed(SDL_Color c) {
  return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
         static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

// The shadow layers' colours for text of colour `c`.
SDL_Color ShadowColour(SDL_Color c) { return {0, 0, 0, static_cast<Uint8>(c.a * 0.4f)}; }
// The rim's alpha follows the text's, so both fade together: 255 gives 204 and 128 gives 102.
SDL_Color OutlineColour(SDL_Color c) { return {20, 12, 16, static_cast<Uint8>(c.a * 0.8f)}; }
SDL_Color PlainShadowColour(SDL_Color c) { return {0, 0, 0, static_cast<Uint8>(c.a * 0.55f)}; }

// Scales a rendered text's alpha, as a texture's alpha modulation would when
// drawn. SDL_ttf could take the alpha itself, but then it merges the
// overlapping strokes of neighbouring letters differently.
void ApplyAlpha(SDL_Surface* surface, Uint8 alpha) {
  // Full alpha changes nothing, and the loop below reads 32-bit pixels with alpha in the top byte,
  // so other formats are left as they are.
  if (alpha == 255 || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  if (SDL_LockSurface(surface) != 0) return;
  for (int y = 0; y < surface->h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
    for (int x = 0; x < surface->w; ++x) {
      // Adding 127 before dividing by 255 rounds to the nearest value: a pixel of 200 scaled by
      // 128 is 25600 / 255, which becomes 100. The colour bits stay untouched.
      const std::uint32_t a = (row[x] >> 24) * alpha;
      row[x] = (row[x] & 0xffffffu) | ((a + 127) / 255) << 24;
    }
  }
  SDL_UnlockSurface(surface);
}

}  // namespace

namespace {

// Returns at least one part, and keeps empty ones: "a\n\nb" gives "a", "" and "b", and an empty
// text gives one empty part. Shape relies on this to keep blank lines.
std::vector<std::string> Split(const std::string& text, char at) {
  std::vector<std::string> parts;
  std::size_t from = 0;
  for (std::size_t i = text.find(at); i != std::string::npos; i = text.find(at, from)) {
    parts.push_back(text.substr(from, i - from));
    from = i + 1;
  }
  parts.push_back(text.substr(from));
  return parts;
}

// A failed measurement counts as width 0, which the callers then treat as fitting.
int WidthOf(TTF_Font* font, const std::string& text) {
  int w = 0, h = 0;
  return TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 ? w : 0;
}

// Drops the last UTF-8 character.
void PopCharacter(std::string& s) {
  while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
  // The loop has removed the continuation bytes; this removes the lead byte. For a character
  // stored as C3 A9, the loop drops A9 and this drops C3.
  if (!s.empty()) s.pop_back();
}

// Keeps the most opaque of two pixels: the layer is one colour, so that is
// the union of the glyphs' coverage.
void MergeInto(SDL_Surface* dst, SDL_Surface* src, int x, int y) {
  if (SDL_LockSurface(dst) != 0) return;
  if (SDL_LockSurface(src) != 0) {
    SDL_UnlockSurface(dst);
    return;
  }
  for (int sy = 0; sy < src->h; ++sy) {
    const int dy = y + sy;
    if (dy < 0 || dy >= dst->h) continue;
    const auto* in = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(src->pixels) + sy * src->pitch);
    auto* out = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
    for (int sx = 0; sx < src->w; ++sx) {
      const int dx = x + sx;
      // Stroked lines are taller than plain ones but keep the same spacing, so neighbours can
      // overlap. Overwriting would let a line's transparent margin erase part of the line above.
      if (dx >= 0 && dx < dst->w && (in[sx] >> 24) > (out[dx] >> 24)) out[dx] = in[sx];
    }
  }
  SDL_UnlockSurface(src);
  SDL_UnlockSurface(dst);
}

}  // namespace

// Wrapping takes precedence over fitting. The returned pixel size can be smaller than the one
// asked for, so the caller has to fetch its font again with that size.
TextRenderer::Shaped TextRenderer::Shape(Face face, const std::string& text, int pixels, int wrap, int fit) {
  Shaped shaped{text, pixels};
  TTF_Font* font = FontFor(face, pixels);
  if (!font) return shaped;
  if (wrap > 0) {
    // Greedy breaks at spaces, measured with the plain face, so that every
    // layer (the stroked ones too) shows the same lines.
    auto breakAt = [font](const std::string& paragraph, int width) {
      std::vector<std::string> lines;
      std::string line;
      for (const std::string& word : Split(paragraph, ' ')) {
        // Runs of spaces split into empty words; skipping them collapses each run to a single
        // space.
        if (word.empty()) continue;
        const std::string longer = line.empty() ? word : line + ' ' + word;
        // A break needs something already on the line, so a word wider than the limit gets a line
        // to itself instead of looping or being cut.
        if (!line.empty() && WidthOf(font, longer) > width) {
          lines.push_back(line);
          line = word;
        } else {
          line = longer;
        }
      }
      // Also runs for a paragraph without words, which yields one empty line and so keeps its
      // vertical space.
      lines.push_back(line);
      return lines;
    };
    std::string out;
    for (const std::string& paragraph : Split(text, '\n')) {
      std::vector<std::string> lines = breakAt(paragraph, wrap);
      // As many lines, as even as they come: the narrowest width that still
      // takes no more lines, so that no paragraph ends on a lone word.
      if (lines.size() > 1) {
        // Binary search in which high is always a width that needs no extra line. With wrap 300
        // the first try is 150; if that takes more lines, low becomes 151 and the next try is 225.
        int low = 1, high = wrap;
        while (low < high) {
          const int mid = low + (high - low) / 2;
          if (breakAt(paragraph, mid).size() <= lines.size())
            high = mid;
          else
            low = mid + 1;
        }
        lines = breakAt(paragraph, high);
      }
      for (const std::string& line : lines) out += line + '\n';
    }
    // Removes the newline after the last line. There is at least one, because Split and breakAt
    // both return at least one item.
    out.pop_back();
    shaped.text = out;
    return shaped;
  }
  if (fit <= 0 || WidthOf(font, text) <= fit) return shaped;
  // A little smaller first, then cut.
  const int smallest = std::max(6, pixels * 4 / 5);
  // At 30 pixels this tries 29 down to 24. shaped.pixels is set before each test, so when none
  // fits it holds the last size tried, which the cut below uses.
  for (int px = pixels - 1; px >= smallest; --px) {
    shaped.pixels = px;
    if (TTF_Font* f = FontFor(face, px); f && WidthOf(f, text) <= fit) return shaped;
  }
  TTF_Font* small = FontFor(face, shaped.pixels);
  if (!small) return shaped;
  std::string cut = text;
  const std::string ellipsis = "\u2026";
  while (!cut.empty() && WidthOf(small, cut + ellipsis) > fit) PopCharacter(cut);
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  // If even the ellipsis is too wide, cut has become empty and the ellipsis alone is returned.
  shaped.text = cut + ellipsis;
  return shaped;
}

// Finds or builds the cached layers. The pointer stays valid until EndFrame drops the entry, as
// map nodes do not move. Failures return null and are not cached, so the next call tries again.
TextRenderer::Entry* TextRenderer::Get(Painter& painter, const std::string& text, const Style& style) {
  if (!ready_ || text.empty()) return nullptr;
  const float scale = painter.PixelScale();
  const int pixels = std::clamp(static_cast<int>(std::lround(style.size * scale)), 6, 400);
  const int wrap = style.wrapWidth > 0 ? static_cast<int>(std::lround(style.wrapWidth * scale)) : 0;
  // Rounded down so that the text never exceeds the allowed width: 100.5 units at scale 1.5 is
  // 150.75, giving 150 pixels.
  const int fit = wrap == 0 && style.fitWidth > 0 ? static_cast<int>(std::floor(style.fitWidth * scale)) : 0;
  // Alignment changes the pixels only when lines are stacked in one texture. For unwrapped text it
  // is zeroed, so left, centred and right uses share an entry.
  Key key{text,
          static_cast<int>(style.face),
          pixels,
          wrap,
          fit,
          wrap > 0 ? static_cast<int>(style.align) : 0,
          Packed(style.color),
          style.shadow};
  auto it = cache_.find(key);
  if (it == cache_.end()) {
    const Shaped shaped = Shape(style.face, text, pixels, wrap, fit);
    TTF_Font* font = FontFor(style.face, shaped.pixels);
    if (!font) return nullptr;
    const std::vector<std::string> lines = wrap > 0 ? Split(shaped.text, '\n') : std::vector<std::string>{shaped.text};
    // Where each line sits, from the plain face: the stroked layers are the
    // same lines, each grown by the stroke on every side.
    std::vector<int> widths;
    int width = 0;
    for (const auto& line : lines) {
      widths.push_back(WidthOf(font, line));
      width = std::max(width, widths.back());
    }
    const int skip = TTF_FontLineSkip(font), height = TTF_FontHeight(font);
    auto render = [&](SDL_Color colour, int stroke) -> SDL_Surface* {
      const SDL_Color opaque{colour.r, colour.g, colour.b, 255};
      SDL_Surface* out = nullptr;
      if (lines.size() == 1) {
        out = lines[0].empty() ? nullptr : TTF_RenderUTF8_Blended(font, lines[0].c_str(), opaque);
      } else {
        // Three lines with a skip of 40, a height of 38 and a stroke of 2 need 2 * 40 + 38 + 4 =
        // 122 pixels of height.
        out = SDL_CreateRGBSurfaceWithFormat(0, width + 2 * stroke,
                                             skip * static_cast<int>(lines.size() - 1) + height + 2 * stroke, 32,
                                             SDL_PIXELFORMAT_ARGB8888);
        // MergeInto compares alphas, so the canvas has to start fully transparent.
        if (out) SDL_FillRect(out, nullptr, 0);
        for (std::size_t i = 0; out && i < lines.size(); ++i) {
          if (lines[i].empty()) continue;
          SDL_Surface* line = TTF_RenderUTF8_Blended(font, lines[i].c_str(), opaque);
          if (!line) continue;
          // No stroke offset is added: a stroked line already carries its margin, and the canvas
          // is wider by the same amount on both sides.
          int x = (width - widths[i]) / 2;
          if (style.align == Align::kLeft) x = 0;
          if (style.align == Align::kRight) x = width - widths[i];
          MergeInto(out, line, x, static_cast<int>(i) * skip);
          SDL_FreeSurface(line);
        }
      }
      if (out) ApplyAlpha(out, colour.a);
      return out;
    };
    auto upload = [&](SDL_Surface* surface) {
      SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, surface);
      if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
      return t;
    };
    SDL_Surface* surface = render(style.color, 0);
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
      e.stroke = std::max(1, shaped.pixels / 14);
      // The outline is a setting of the shared font handle, not of one call. It has to return to 0
      // before the font is measured or used for plain text again.
      TTF_SetFontOutline(font, e.stroke);
      if (SDL_Surface* stroked = render(OutlineColour(style.color), e.stroke)) {
        e.outline = upload(stroked);
        e.ow = stroked->w;
        e.oh = stroked->h;
        SDL_FreeSurface(stroked);
      }
      if (SDL_Surface* stroked = render(ShadowColour(style.color), e.stroke)) {
        e.shadow = upload(stroked);
        SDL_FreeSurface(stroked);
      }
      TTF_SetFontOutline(font, 0);
      if (!e.outline) {
        // No stroke: a soft copy of the text itself below it.
        if (SDL_Surface* plain = render(PlainShadowColour(style.color), 0)) {
          e.shadow = upload(plain);
          SDL_FreeSurface(plain);
        }
      }
    }
    SDL_FreeSurface(surface);
    it = cache_.emplace(std::move(key), e).first;
  }
  // Hits and new entries are both stamped, which restarts their time in the cache.
  it->second.lastUsed = frame_;
  return &it->second;
}

// Builds and caches the textures as a side effect, so drawing the same text and style afterwards
// is a cache hit. The rim and shadow are not counted.
SDL_FPoint TextRenderer::Measure(Painter& painter, const std::string& text, const Style& style) {
  Entry* e = Get(painter, text, style);
  if (!e) return {0, 0};
  return {e->w / painter.PixelScale(), e->h / painter.PixelScale()};
}

// A 100 by 20 box at (200, 50) starts at x 200 for left, 150 for centre and 100 for right, with
// its top at 40 in each case.
SDL_FRect TextRenderer::BoxAt(SDL_FPoint size, float x, float y, Align align) {
  float left = x - size.x / 2;
  if (align == Align::kLeft) left = x;
  if (align == Align::kRight) left = x - size.x;
  return {left, y - size.y / 2, size.x, size.y};
}

void TextRenderer::Draw(Painter& painter, const std::string& text, float x, float y, const Style& style) {
  Entry* e = Get(painter, text, style);
  if (!e) return;
  const float w = e->w / painter.PixelScale(), h = e->h / painter.PixelScale();
  const SDL_FRect box = BoxAt({w, h}, x, y, style.align);
  const float left = box.x, top = box.y;
  if (style.shadow) {
    const float scale = painter.PixelScale();
    // The shadow's drop grows with the text: 2 units at size 32, and 1.5 for sizes up to 24.
    const float d = std::max(1.5f, style.size / 16);
    if (e->outline) {
      // Stroked layers are larger by the stroke on every side, so they start that much further
      // left and up to put their letters exactly under the plain ones.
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
