// Screenshots through libpng: the 0xRRGGBB pixels of a rendered screen as RGB rows,
// made in memory and written by the safe writer.
#include "host/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <vector>

#include "machine/files.h"

namespace qtod {
namespace {

// The parts of the write that libpng may leave by longjmp hold no C++ objects
// with destructors.
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))
      ->append(reinterpret_cast<const char*>(data), length);
}

void FlushNothing(png_structp png) {
  (void)png;
}

bool EncodeRows(std::string* out, int width, int height, png_bytep* rows) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  if (info == nullptr) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

bool WritePngFile(const std::string& path, const ScreenImage& image, std::string& error) {
  std::vector<png_byte> rgb(static_cast<std::size_t>(image.width) * image.height * 3);
  std::vector<png_bytep> rows(image.height);
  for (int y = 0; y < image.height; ++y) {
    rows[y] = &rgb[static_cast<std::size_t>(y) * image.width * 3];
    for (int x = 0; x < image.width; ++x) {
      uint32_t p = image.pixels[y * image.width + x];
      rows[y][x * 3] = static_cast<png_byte>(p >> 16);
      rows[y][x * 3 + 1] = static_cast<png_byte>(p >> 8);
      rows[y][x * 3 + 2] = static_cast<png_byte>(p);
    }
  }
  std::string bytes;
  if (!EncodeRows(&bytes, image.width, image.height, rows.data())) {
    error = "cannot make the picture for " + path;
    return false;
  }
  return WriteOutputFile(path, bytes, error);
}

}  // namespace qtod
