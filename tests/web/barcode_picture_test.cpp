/*
 * Checks the 1-bit bitmap writer and the barcode file maker by reading their output back with a
 * small reader of its own. Read32 and Read16 take little-endian integers at a byte offset.
 * DecodeBmp uses them to rebuild a BarcodePicture from the headers, the palette and the padded
 * bottom-up rows, so that a round trip can be compared pixel for pixel.
 */
#include "web/barcode_picture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "web/barcode.h"
#include "web/barcode_file.h"

namespace talum {
namespace {

// Little-endian: the byte at at + 3 is shifted in first, so the bytes 01 02 03 04 give 0x04030201.
uint32_t Read32(const std::string& bytes, size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

uint32_t Read16(const std::string& bytes, size_t at) {
  return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The picture a 1-bit bitmap holds, read back the way any viewer reads it.
BarcodePicture DecodeBmp(const std::string& bytes) {
  BarcodePicture picture;
  picture.width = static_cast<int>(Read32(bytes, 18));
  picture.height = static_cast<int>(Read32(bytes, 22));
  const uint32_t offset = Read32(bytes, 10);
  // Each row is padded to whole 4-byte words, so a width of 3 takes 4 bytes and a width of 95
  // takes 12.
  const uint32_t row_bytes = ((picture.width + 31) / 32) * 4;
  // Palette entries are stored blue, green, red, reserved, so masking off the top byte leaves
  // 0xRRGGBB; entry 1 is the bar colour.
  picture.space_color = Read32(bytes, 54) & 0xFFFFFF;
  picture.bar_color = Read32(bytes, 58) & 0xFFFFFF;
  picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
  for (int y = 0; y < picture.height; ++y) {
    // The file keeps the bottom row first, so picture row y is file row height - 1 - y.
    const size_t row = offset + static_cast<size_t>(picture.height - 1 - y) * row_bytes;
    for (int x = 0; x < picture.width; ++x) {
      picture.pixels[static_cast<size_t>(y) * picture.width + x] =
          (static_cast<unsigned char>(bytes[row + x / 8]) >> (7 - x % 8)) & 1;
    }
  }
  return picture;
}

TEST(BarcodeBmpTest, HeadersPaletteAndPaddedRows) {
  BarcodePicture picture;
  picture.width = 3;
  picture.height = 2;
  picture.pixels = {1, 0, 1,   // top row
                    0, 1, 0};  // bottom row
  picture.space_color = 0xFFFFFF;
  picture.bar_color = 0x123456;
  const std::string bmp = EncodeBmp(picture);
  // 62 bytes are the 14-byte file header, the 40-byte info header and two 4-byte palette entries;
  // each 3-pixel row rounds up to 4 bytes.
  ASSERT_EQ(bmp.size(), 62u + 2 * 4);
  EXPECT_EQ(bmp.substr(0, 2), "BM");
  EXPECT_EQ(Read32(bmp, 2), bmp.size());
  EXPECT_EQ(Read32(bmp, 10), 62u);  // pixel data after headers and palette
  EXPECT_EQ(Read32(bmp, 14), 40u);
  EXPECT_EQ(Read16(bmp, 26), 1u);   // planes
  EXPECT_EQ(Read16(bmp, 28), 1u);   // bits per pixel
  EXPECT_EQ(Read32(bmp, 30), 0u);   // no compression
  EXPECT_EQ(Read32(bmp, 46), 2u);   // colours used
  EXPECT_EQ(bmp.substr(54, 8), std::string("\xFF\xFF\xFF\x00\x56\x34\x12\x00", 8));  // blue, green, red
  // The bottom row 0 1 0 sets only bit 6 (0x40) and the top row 1 0 1 sets bits 7 and 5 (0xA0);
  // three padding bytes follow each.
  EXPECT_EQ(bmp.substr(62), std::string("\x40\x00\x00\x00\xA0\x00\x00\x00", 8));     // bottom row first
}

TEST(BarcodeBmpTest, ABarcodeSurvivesTheFile) {
  TFBarcode barcode;
  barcode.SetText("4006381333931");
  barcode.SetHeight(7);
  const BarcodePicture picture = barcode.Draw();
  const BarcodePicture back = DecodeBmp(EncodeBmp(picture));
  EXPECT_EQ(back.width, 95);
  EXPECT_EQ(back.height, 7);
  EXPECT_EQ(back.pixels, picture.pixels);
  EXPECT_EQ(back.space_color, 0xFFFFFFu);
  EXPECT_EQ(back.bar_color, 0u);
}

TEST(BarcodeBmpTest, EmptyPictureMakesNoFile) {
  EXPECT_EQ(EncodeBmp(BarcodePicture{}), "");
  EXPECT_FALSE(SaveBmpFile(BarcodePicture{}, testing::TempDir() + "empty.bmp"));
}

class BarcodeFileTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = testing::TempDir() + "barcode_file_test/";
    // The folder is emptied first because MakeBarcodeFile keeps a picture that already exists, so
    // a file left from an earlier run would be returned instead of drawn.
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    barcode_.SetTyp(bcCode39);
    barcode_.SetHeight(40);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string folder_;
  TFBarcode barcode_;
};

TEST_F(BarcodeFileTest, DrawsOnceUnderTheWorkFolderName) {
  // Space, slash, colon and backslash each become an underscore, so the name has no folder
  // separator in it.
  EXPECT_EQ(BarcodeFileName("INV 12/3:4\\5"), "@TALUM_barcode_INV_12_3_4_5.bmp");
  const std::string path = MakeBarcodeFile(barcode_, "123", folder_);
  ASSERT_EQ(path, folder_ + "@TALUM_barcode_123.bmp");
  const BarcodePicture drawn = DecodeBmp(ReadFile(path));
  EXPECT_EQ(drawn.width, 64);
  EXPECT_EQ(drawn.height, 40);
  // An existing picture is shown as it is, not drawn again.
  std::ofstream(path, std::ios::trunc) << "kept";
  EXPECT_EQ(MakeBarcodeFile(barcode_, "123", folder_), path);
  EXPECT_EQ(ReadFile(path), "kept");
}

TEST_F(BarcodeFileTest, AnUndrawableTextLeavesNoFile) {
  barcode_.SetTyp(bcCodeEAN13);
  // EAN-13 takes digits only, so the error comes before any file is written.
  EXPECT_THROW(MakeBarcodeFile(barcode_, "12A", folder_), EBarcodeError);
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
  // A folder that does not exist gives an empty path, not an exception.
  EXPECT_EQ(MakeBarcodeFile(barcode_, "1", folder_ + "missing/"), "");
}

}  // namespace
}  // namespace talum
