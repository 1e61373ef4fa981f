/*
 * Checks the triangle filler pixel by pixel against SDL's software renderer, against itself
 * through an intermediate layer, and at the borders of its target. Random triangles come from a
 * seeded generator, so a failure can be repeated. Both sides of a comparison start from the same
 * random opaque background, and the results are read straight from surface memory.
 */
#include "client/soft_raster.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

namespace {

// Owns a surface and the renderer drawing into it. The members are initialised in the order
// declared, so the surface must stay first. Four bytes a pixel make rows of 640 bytes with no
// padding, which lets the tests index pixels as y * kW + x.
struct Canvas {
  static constexpr int kW = 160, kH = 120;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
  ~Canvas() {
    if (renderer) SDL_DestroyRenderer(renderer);
    if (surface) SDL_FreeSurface(surface);
  }
  std::uint32_t* pixels() const { return static_cast<std::uint32_t*>(surface->pixels); }
};

// Each corner gets a vertex of its own, so the indices simply count up and no two triangles share
// one.
struct Triangles {
  std::vector<SDL_Vertex> vertices;
  std::vector<int> indices;
};

// Random triangles reaching past the edges; `mode` 0: opaque flat colours,
// 1: translucent flat colours, 2: a colour per corner.
Triangles RandomTriangles(std::mt19937& rng, int count, int mode) {
  Triangles t;
  std::uniform_real_distribution<float> x(-20, Canvas::kW + 20), y(-20, Canvas::kH + 20);
  auto byte = [&rng] { return static_cast<Uint8>(rng() & 255); };
  for (int i = 0; i < count; ++i) {
    const SDL_Color flat{byte(), byte(), byte(), mode == 0 ? Uint8(255) : byte()};
    for (int k = 0; k < 3; ++k) {
      const SDL_Color c = mode == 2 ? SDL_Color{byte(), byte(), byte(), byte()} : flat;
      // Braces evaluate from left to right, so x is drawn before y and a seed gives the same
      // triangles on each run.
      t.vertices.push_back({{x(rng), y(rng)}, c, {0, 0}});
      t.indices.push_back(static_cast<int>(t.vertices.size()) - 1);
    }
  }
  return t;
}

// Compares blue, green and red and leaves alpha out: 0xff102030 against 0xff132030 gives 3.
int MaxChannelDifference(std::uint32_t a, std::uint32_t b) {
  int m = 0;
  for (int shift = 0; shift < 24; shift += 8) m = std::max(m, std::abs(int(a >> shift & 255) - int(b >> shift & 255)));
  return m;
}

TEST(SoftRasterTest, FillsOverAnOpaqueScreenExactlyAsSdlsSoftwareRendererDoes) {
  for (int mode = 0; mode < 3; ++mode) {
    Canvas sdl;
    ASSERT_NE(sdl.renderer, nullptr) << SDL_GetError();
    // Geometry without a texture uses the renderer's draw blend mode; under the default,
    // translucent triangles would overwrite the background.
    SDL_SetRenderDrawBlendMode(sdl.renderer, SDL_BLENDMODE_BLEND);
    std::mt19937 rng(11 + mode);
    std::vector<std::uint32_t> mine(Canvas::kW * Canvas::kH);
    for (auto& p : mine) p = 0xff000000u | (rng() & 0xffffff);
    std::copy(mine.begin(), mine.end(), sdl.pixels());
    const Triangles t = RandomTriangles(rng, 200, mode);
    SDL_RenderGeometry(sdl.renderer, nullptr, t.vertices.data(), static_cast<int>(t.vertices.size()), t.indices.data(),
                       static_cast<int>(t.indices.size()));
    // SDL may queue draw commands, so they are flushed before the surface's memory is read.
    SDL_RenderFlush(sdl.renderer);
    client::FillTriangles({mine.data(), Canvas::kW, Canvas::kH, Canvas::kW, 0, 0}, t.vertices, t.indices);
    int differing = 0;
    for (int i = 0; i < Canvas::kW * Canvas::kH; ++i) differing += MaxChannelDifference(mine[i], sdl.pixels()[i]) != 0;
    EXPECT_EQ(differing, 0) << "mode " << mode;
  }
}

TEST(SoftRasterTest, ALayerDrawnOntoTheScreenLooksLikeItsTrianglesDrawnThereDirectly) {
  // The layer starts clear and sits at an offset; its triangles overlap,
  // translucent over translucent.
  Canvas direct, layered;
  ASSERT_NE(direct.renderer, nullptr) << SDL_GetError();
  std::mt19937 rng(5);
  std::vector<std::uint32_t> screen(Canvas::kW * Canvas::kH);
  for (auto& p : screen) p = 0xff000000u | (rng() & 0xffffff);
  std::copy(screen.begin(), screen.end(), direct.pixels());
  std::copy(screen.begin(), screen.end(), layered.pixels());
  const Triangles t = RandomTriangles(rng, 60, 1);
  // The reference is painted by the same filler straight onto the screen, so what is compared is
  // the detour through a layer.
  client::FillTriangles({direct.pixels(), Canvas::kW, Canvas::kH, Canvas::kW, 0, 0}, t.vertices, t.indices);

  const int lx = 17, ly = 9, lw = 120, lh = 100;
  std::vector<std::uint32_t> layer(lw * lh, 0);
  // The triangles keep their screen coordinates; the offset makes the layer's first pixel stand
  // for screen position (17, 9).
  client::FillTriangles({layer.data(), lw, lh, lw, lx, ly}, t.vertices, t.indices);
  SDL_Texture* texture =
      SDL_CreateTexture(layered.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, lw, lh);
  ASSERT_NE(texture, nullptr) << SDL_GetError();
  // Blending lets the screen show through where the layer stayed clear.
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_UpdateTexture(texture, nullptr, layer.data(), lw * 4);
  const SDL_Rect at{lx, ly, lw, lh};
  SDL_RenderCopy(layered.renderer, texture, nullptr, &at);
  SDL_RenderFlush(layered.renderer);
  SDL_DestroyTexture(texture);

  int worst = 0, off = 0;
  for (int y = 0; y < Canvas::kH; ++y) {
    for (int x = 0; x < Canvas::kW; ++x) {
      const int d = MaxChannelDifference(direct.pixels()[y * Canvas::kW + x], layered.pixels()[y * Canvas::kW + x]);
      const bool inside = x >= lx && x < lx + lw && y >= ly && y < ly + lh;
      if (inside) worst = std::max(worst, d);
      // Outside the layer nothing changes.
      else
        off += layered.pixels()[y * Canvas::kW + x] != screen[y * Canvas::kW + x];
    }
  }
  EXPECT_LE(worst, 6) << "rounding only";
  EXPECT_EQ(off, 0);
}

TEST(SoftRasterTest, StaysInsideTheLayerAndSkipsBrokenIndices) {
  std::vector<std::uint32_t> pixels(40 * 30, 0);
  const SDL_Color red{255, 0, 0, 255};
  const std::vector<SDL_Vertex> v = {
      {{-500, -500}, red, {0, 0}}, {{900, -400}, red, {0, 0}}, {{100, 900}, red, {0, 0}}};
  // The layer is 20x10 inside a buffer 40 wide and starts at index 41, which is row 1, column 1.
  // The first three indices cover it entirely; the next triple points past the last vertex and the
  // third has a negative index, so both must be skipped.
  client::FillTriangles({pixels.data() + 41, 20, 10, 40, 100, 200}, v, std::vector<int>{0, 1, 2, 0, 1, 7, -1, 0, 1});
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const bool inLayer = x >= 1 && x < 21 && y >= 1 && y < 11;
      // The pixels around the layer must keep their zero, which catches a span running one pixel
      // too far on any side.
      EXPECT_EQ(pixels[y * 40 + x], inLayer ? 0xffff0000u : 0u) << x << "," << y;
    }
  }
}

}  // namespace
