#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <tuple>

#include "client/painter.h"

namespace client {

// Text through SDL_ttf with the Debian DejaVu faces, rendered at the output's
// pixel size (sharp on high-DPI screens) and cached as textures in their
// final colours (a tinted copy takes SDL's slow general blitter on the
// software renderer); entries not drawn for a while are freed.
class TextRenderer {
 public:
  enum class Face { kSans, kSansBold, kSerifBold };
  enum class Align { kLeft, kCenter, kRight };
  struct Style {
    Face face = Face::kSansBold;
    float size = 32;  // logical units
    SDL_Color color{255, 255, 255, 255};
    Align align = Align::kCenter;
    float wrapWidth = 0;  // logical units; 0: one line
    // One line at most this wide (logical units; 0: any): a longer text is
    // drawn a little smaller, then cut with an ellipsis.
    float fitWidth = 0;
    bool shadow = true;
  };

  // `fontDir` holds the DejaVu files; empty: the Debian location.
  explicit TextRenderer(SDL_Renderer* renderer, std::string fontDir = {});
  ~TextRenderer();
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;

  bool Ready() const { return ready_; }
  const std::string& Error() const { return error_; }

  // Draws `text` with its box centred vertically on y; x is the left edge,
  // centre or right edge per the alignment.
  void Draw(Painter& painter, const std::string& text, float x, float y, const Style& style);
  // The logical size the text takes.
  SDL_FPoint Measure(Painter& painter, const std::string& text, const Style& style);
  // The box a text of `size` takes when drawn at (x, y) with `align` (the
  // letters; the rim and shadow reach a few pixels further).
  static SDL_FRect BoxAt(SDL_FPoint size, float x, float y, Align align);
  // Frees textures not used in the last few frames.
  void EndFrame();

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    // The same text stroked, drawn under it: a drop shadow and a dark rim.
    SDL_Texture* shadow = nullptr;
    SDL_Texture* outline = nullptr;
    int w = 0, h = 0;  // pixels
    int ow = 0, oh = 0, stroke = 0;
    std::uint64_t lastUsed = 0;
  };
  // Text, face, pixel size, wrap pixels, fit pixels, alignment, colour (RGBA), shadow.
  using Key = std::tuple<std::string, int, int, int, int, int, std::uint32_t, bool>;

  TTF_Font* FontFor(Face face, int pixels);
  // The text as drawn: lines broken at `wrap` pixels with the plain face, or
  // one line fitted into `fit` pixels (a smaller size, then an ellipsis).
  struct Shaped {
    std::string text;
    int pixels = 0;
  };
  Shaped Shape(Face face, const std::string& text, int pixels, int wrap, int fit);
  Entry* Get(Painter& painter, const std::string& text, const Style& style);

  SDL_Renderer* renderer_;
  std::string dir_;
  bool ready_ = false;
  bool ownsTtf_ = false;
  std::string error_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  std::map<Key, Entry> cache_;
  std::uint64_t frame_ = 0;
};

}  // namespace client
