/*
 * Turns a BarcodePicture into the bytes of a 1-bit Windows bitmap and writes those bytes to disk.
 * EncodeBmp builds the headers, the two-colour palette and the packed pixel rows in memory.
 * SaveBmpFile only writes that string, and a picture that encodes to nothing never opens a file.
 */
#include "web/barcode_picture.h"

#include <fstream>

namespace talum {
namespace {

// Together the three header parts put the pixel data at byte 62 (14 + 40 + 8).
constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kPaletteSize = 2 * 4;
constexpr int kPixelsPerMetre = 2835;  // 72 dots per inch

void Put16(std::string& out, uint32_t value) {
  out += static_cast<char>(value & 0xFF);
  out += static_cast<char>((value >> 8) & 0xFF);
}

void Put32(std::string& out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Palette entries are blue, green, red and a reserved zero.
void PutColour(std::string& out, uint32_t rgb) {
  out += static_cast<char>(rgb & 0xFF);
  out += static_cast<char>((rgb >> 8) & 0xFF);
  out += static_cast<char>((rgb >> 16) & 0xFF);
  out += '\0';
}

}  // namespace

std::string EncodeBmp(const BarcodePicture& picture) {
  // A pixel count other than width x height is treated like no picture, because At would read
  // outside the vector.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.pixels.size() != static_cast<size_t>(picture.width) * picture.height) {
    return {};
  }
  // Each row is padded to whole 32-bit words: a width of 95 pixels takes 3 words, which is 12
  // bytes.
  const uint32_t row_bytes = ((static_cast<uint32_t>(picture.width) + 31) / 32) * 4;
  const uint32_t image_bytes = row_bytes * static_cast<uint32_t>(picture.height);
  const uint32_t offset = kFileHeaderSize + kInfoHeaderSize + kPaletteSize;
  std::string out;
  out.reserve(offset + image_bytes);
  out += "BM";
  Put32(out, offset + image_bytes);
  Put32(out, 0);
  Put32(out, offset);
  Put32(out, kInfoHeaderSize);
  Put32(out, static_cast<uint32_t>(picture.width));
  Put32(out, static_cast<uint32_t>(picture.height));  // positive: rows bottom-up
  Put16(out, 1);                                      // planes
  Put16(out, 1);                                      // bits per pixel
  Put32(out, 0);                                      // no compression
  Put32(out, image_bytes);
  Put32(out, kPixelsPerMetre);
  Put32(out, kPixelsPerMetre);
  Put32(out, 2);  // colours used
  Put32(out, 2);  // colours important
  PutColour(out, picture.space_color);
  PutColour(out, picture.bar_color);
  std::string row(row_bytes, '\0');
  // The bottom picture row is written first. Within a row the leftmost pixel is the highest bit,
  // and a bar pixel sets its bit, which selects palette entry 1, the bar colour.
  for (int y = picture.height - 1; y >= 0; --y) {
    row.assign(row_bytes, '\0');
    for (int x = 0; x < picture.width; ++x) {
      if (picture.At(x, y)) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    out += row;
  }
  return out;
}

bool SaveBmpFile(const BarcodePicture& picture, const std::string& path) {
  const std::string bytes = EncodeBmp(picture);
  if (bytes.empty()) return false;
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // close flushes the buffer, so the stream state checked afterwards covers the whole write.
  file.close();
  return static_cast<bool>(file);
}

}  // namespace talum
