#pragma once

#include <SDL.h>

#include <cstdint>
#include <span>

namespace client {

// 32-bit ARGB pixels (0xAARRGGBB) whose top-left pixel sits at (originX,
// originY) of the output.
struct PixelLayer {
  std::uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // pixels per row
  int originX = 0, originY = 0;
};

// Fills an indexed triangle list into `layer`, blended over what is there.
// It samples like SDL's software renderer (vertices cut to whole pixels,
// pixel centres, top-left rule, colours interpolated across the triangle)
// but walks only the spans each triangle covers, where SDL tests every
// pixel of the triangle's box and blends it through a temporary surface.
// Over opaque pixels it blends with SDL's own arithmetic; over clear or
// translucent ones it composites properly, so a layer drawn once onto the
// output looks like the same triangles drawn there directly.
void FillTriangles(const PixelLayer& layer, std::span<const SDL_Vertex> vertices, std::span<const int> indices);

}  // namespace client
