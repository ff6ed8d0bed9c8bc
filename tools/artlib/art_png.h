// Shared by the art tools and their tests: pictures to and from PNG files through
// the 16 standard colours, using libpng's simplified interface.
#pragma once

#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "art_picture.h"
#include "machine/files.h"
#include "machine/screen.h"

namespace qtod::art {

// An RGB image of any size, 0xRRGGBB per pixel.
struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint32_t> px;
  RgbImage() = default;
  RgbImage(int w, int h, uint32_t fill = 0) : width(w), height(h), px(size_t(w) * h, fill) {}
  void Set(int x, int y, uint32_t c) {
    if (x >= 0 && x < width && y >= 0 && y < height) px[size_t(y) * width + x] = c;
  }
  uint32_t Get(int x, int y) const { return px[size_t(y) * width + x]; }
};

// Makes the PNG in memory (libpng asks for its size first), then writes it safely.
inline bool WritePngImage(const std::string& path, png_image& image, const void* pixels,
                          const void* colormap, std::string& error) {
  png_alloc_size_t size = 0;
  std::string bytes;
  if (png_image_write_to_memory(&image, nullptr, &size, 0, pixels, 0, colormap)) {
    bytes.resize(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels, 0, colormap)) size = 0;
  }
  if (size == 0 || size > bytes.size()) {
    error = path + ": " + image.message;
    return false;
  }
  bytes.resize(size);
  return WriteOutputFile(path, bytes, error);
}

// Writes pixels of the given libpng format (rows top to bottom, no padding).
inline bool WritePngPixels(const std::string& path, int width, int height, uint32_t format,
                           const std::vector<uint8_t>& pixels, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  return WritePngImage(path, image, pixels.data(), nullptr, error);
}

inline bool WriteRgbPng(const std::string& path, const RgbImage& img, std::string& error) {
  std::vector<uint8_t> rgb(size_t(img.width) * img.height * 3);
  for (size_t i = 0; i < img.px.size(); ++i) {
    rgb[i * 3] = img.px[i] >> 16 & 0xFF;
    rgb[i * 3 + 1] = img.px[i] >> 8 & 0xFF;
    rgb[i * 3 + 2] = img.px[i] & 0xFF;
  }
  return WritePngPixels(path, img.width, img.height, PNG_FORMAT_RGB, rgb, error);
}

// An RGBA PNG: the pixels in transparent are left fully transparent, the others opaque.
inline bool WriteRgbaPng(const std::string& path, const RgbImage& img, uint32_t transparent,
                         std::string& error) {
  std::vector<uint8_t> rgba(size_t(img.width) * img.height * 4, 0);
  for (size_t i = 0; i < img.px.size(); ++i) {
    if (img.px[i] == transparent) continue;
    rgba[i * 4] = img.px[i] >> 16 & 0xFF;
    rgba[i * 4 + 1] = img.px[i] >> 8 & 0xFF;
    rgba[i * 4 + 2] = img.px[i] & 0xFF;
    rgba[i * 4 + 3] = 0xFF;
  }
  return WritePngPixels(path, img.width, img.height, PNG_FORMAT_RGBA, rgba, error);
}

// A picture as a 16-entry palette PNG: entry n is standard colour n, each pixel's
// index is its attribute, so paint programs keep the attributes as they are.
inline bool WritePicturePng(const std::string& path, const Picture& pic, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidth;
  image.height = kHeight;
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = 16;
  uint8_t colormap[16 * 3];
  for (int n = 0; n < 16; ++n) {
    uint32_t c = StandardColour(n);
    colormap[n * 3] = c >> 16 & 0xFF;
    colormap[n * 3 + 1] = c >> 8 & 0xFF;
    colormap[n * 3 + 2] = c & 0xFF;
  }
  return WritePngImage(path, image, pic.px.data(), colormap, error);
}

inline bool ReadRgbPng(const std::string& path, RgbImage& out, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) {
    error = path + ": " + image.message;
    return false;
  }
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    error = path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  out = RgbImage(image.width, image.height);
  for (size_t i = 0; i < out.px.size(); ++i)
    out.px[i] = uint32_t(rgb[i * 3]) << 16 | uint32_t(rgb[i * 3 + 1]) << 8 | rgb[i * 3 + 2];
  return true;
}

// Reads a 320 by 200 PNG whose every pixel is one of the 16 standard colours.
inline bool ReadPicturePng(const std::string& path, Picture& pic, std::string& error) {
  RgbImage img;
  if (!ReadRgbPng(path, img, error)) return false;
  if (img.width != kWidth || img.height != kHeight) {
    error = path + ": the picture must be 320 by 200 pixels";
    return false;
  }
  for (int y = 0; y < kHeight; ++y) {
    for (int x = 0; x < kWidth; ++x) {
      int attr = -1;
      for (int n = 0; n < 16 && attr < 0; ++n)
        if (StandardColour(n) == img.Get(x, y)) attr = n;
      if (attr < 0) {
        char buf[160];
        std::snprintf(buf, sizeof buf, "%s: pixel (%d, %d) has colour %06X, not one of the 16",
                      path.c_str(), x, y, img.Get(x, y));
        error = buf;
        return false;
      }
      pic.Set(x, y, attr);
    }
  }
  return true;
}

}  // namespace qtod::art
