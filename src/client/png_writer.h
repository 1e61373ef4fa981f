#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

namespace client {

// 8-bit RGBA pixels, rows top to bottom.
struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;
};

// Writes `image` as a PNG; false with `error` filled when it cannot.
bool WritePng(const std::string& path, const Image& image, std::string* error);
// Reads a PNG written by WritePng (tests and tools); false on failure.
bool ReadPng(const std::string& path, Image& image, std::string* error);
// The renderer's current output as drawn (call before presenting).
bool ReadOutput(SDL_Renderer* renderer, Image& image, std::string* error);

}  // namespace client
