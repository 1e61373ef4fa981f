/*
 * Moves 8-bit RGBA pictures between memory, PNG files and the renderer's output. Writing goes row
 * by row through libpng's classic interface, with errors arriving by a jump, while reading uses
 * its simplified interface with return codes. Each function reports failure by returning false and
 * fills `error` only when the caller passed one.
 */
#include "client/png_writer.h"

#include <png.h>

#include <cstdio>
#include <memory>

namespace client {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f) std::fclose(f);
  }
};

}  // namespace

bool WritePng(const std::string& path, const Image& image, std::string* error) {
  // The exact size keeps the row pointers below inside the buffer: a 2x3 image must hold 24 bytes.
  if (image.width <= 0 || image.height <= 0 ||
      image.rgba.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4) {
    if (error) *error = "empty or malformed image";
    return false;
  }
  // Written beside the target and renamed, so a reader never sees half a file.
  const std::string partial = path + ".part";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(partial.c_str(), "wb"));
  if (!file) {
    if (error) *error = "cannot write " + partial;
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    if (error) *error = "libpng could not start";
    return false;
  }
  // libpng reports a failure in the calls below by jumping back here with a nonzero value, so this
  // must come before them. The file is closed before its partial copy is removed.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    file.reset();
    std::remove(partial.c_str());
    if (error) *error = "libpng failed writing " + path;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_set_compression_level(png, 3);
  png_write_info(png, info);
  for (int y = 0; y < image.height; ++y) {
    png_write_row(png, image.rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) * 4);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Buffered bytes may only fail to reach the disk at the close, so its result decides whether the
  // rename happens. Releasing the pointer first prevents a second close.
  if (std::fclose(file.release()) != 0 || std::rename(partial.c_str(), path.c_str()) != 0) {
    std::remove(partial.c_str());
    if (error) *error = "cannot finish " + path;
    return false;
  }
  return true;
}

bool ReadPng(const std::string& path, Image& image, std::string* error) {
  png_image img{};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) {
    if (error) *error = "cannot read " + path + ": " + img.message;
    return false;
  }
  // Makes libpng convert whatever the file holds to four bytes a pixel. It has to be set before
  // PNG_IMAGE_SIZE, which depends on the format.
  img.format = PNG_FORMAT_RGBA;
  image.width = static_cast<int>(img.width);
  image.height = static_cast<int>(img.height);
  image.rgba.assign(PNG_IMAGE_SIZE(img), 0);
  // A row stride of 0 means tightly packed rows. On failure `image` has already been resized, so
  // its contents must not be used.
  if (!png_image_finish_read(&img, nullptr, image.rgba.data(), 0, nullptr)) {
    if (error) *error = "cannot decode " + path + ": " + img.message;
    png_image_free(&img);
    return false;
  }
  return true;
}

bool ReadOutput(SDL_Renderer* renderer, Image& image, std::string* error) {
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0 || w <= 0 || h <= 0) {
    if (error) *error = std::string("no output to read: ") + SDL_GetError();
    return false;
  }
  image.width = w;
  image.height = h;
  image.rgba.assign(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4, 0);
  if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), w * 4) != 0) {
    if (error) *error = std::string("cannot read the window: ") + SDL_GetError();
    return false;
  }
  // Alpha sits at bytes 3, 7, 11 and so on; it is forced to 255 so the picture is opaque whatever
  // the renderer left there.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return true;
}

}  // namespace client
