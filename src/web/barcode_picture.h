#pragma once
// A drawn barcode as a pixel buffer, and its form as a Windows bitmap file (the
// work-folder files "@TALUM_barcode_<text>.bmp" that the full display shows).

#include <cstdint>
#include <string>
#include <vector>

namespace talum {

struct BarcodePicture {
  int width = 0;
  int height = 0;
  // width x height bytes, row by row from the top: 0 a space pixel, 1 a bar pixel.
  std::vector<uint8_t> pixels;
  uint32_t space_color = 0xFFFFFF;  // 0xRRGGBB
  uint32_t bar_color = 0x000000;

  uint8_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// The picture as a 1-bit bitmap file: BITMAPFILEHEADER, BITMAPINFOHEADER, a
// two-entry palette (index 0 the space colour, 1 the bar colour), rows bottom-up,
// each padded to four bytes. Empty for a picture without pixels.
std::string EncodeBmp(const BarcodePicture& picture);

// Writes EncodeBmp(picture) to `path`; false when the picture is empty or the file
// cannot be written completely.
bool SaveBmpFile(const BarcodePicture& picture, const std::string& path);

}  // namespace talum
