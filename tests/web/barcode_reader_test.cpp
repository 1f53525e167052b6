// Cross-check with an independent reader: every symbology that ZBar decodes is
// drawn, saved as a bitmap with a quiet zone, and read back by zbarimg, which
// verifies the check characters of each standard on its own. Skipped when
// zbarimg is not installed (scripts/deps installs zbar-tools).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "web/barcode.h"

namespace talum {
namespace {

constexpr int kQuietZone = 24;

bool HaveZbar() { return std::system("command -v zbarimg >/dev/null 2>&1") == 0; }

// The picture with a white margin all round, as a reader needs it.
BarcodePicture WithQuietZone(const BarcodePicture& picture) {
  BarcodePicture framed;
  framed.width = picture.width + 2 * kQuietZone;
  framed.height = picture.height + 2 * kQuietZone;
  framed.pixels.assign(static_cast<size_t>(framed.width) * framed.height, 0);
  for (int y = 0; y < picture.height; ++y) {
    for (int x = 0; x < picture.width; ++x) {
      framed.pixels[static_cast<size_t>(y + kQuietZone) * framed.width + x + kQuietZone] = picture.At(x, y);
    }
  }
  return framed;
}

std::string ReadWithZbar(const std::string& path) {
  const std::string command =
      "zbarimg -q -Sean2.enable -Sean5.enable -Scodabar.enable -Si25.enable -Scode93.enable "
      "-Supca.enable -Supce.enable -Sisbn10.disable -Sisbn13.disable '" + path + "' 2>/dev/null";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "(no zbarimg)";
  std::string out;
  char buffer[256];
  size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  while (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

TEST(BarcodeReaderTest, ZbarReadsWhatWeDraw) {
  if (!HaveZbar()) GTEST_SKIP() << "zbarimg is not installed";
  const struct {
    uint8_t typ;
    std::string text;
    bool checksum;
    double ratio;
    const char* read;
  } cases[] = {
      {bcCodeEAN13, "4006381333931", false, 2, "EAN-13:4006381333931"},
      {bcCodeEAN13, "400638133393", true, 2, "EAN-13:4006381333931"},
      {bcCodeEAN13, "5901234123457", false, 2, "EAN-13:5901234123457"},
      {bcCodeEAN8, "96385074", false, 2, "EAN-8:96385074"},
      {bcCodeEAN8, "5512345", true, 2, "EAN-8:55123457"},
      {bcCodeUPC_A, "036000291452", false, 2, "UPC-A:036000291452"},
      {bcCodeUPC_A, "12345678901", true, 2, "UPC-A:123456789012"},
      // UPC-E, one text for each rule of the expansion to UPC-A (last digit 0-2,
      // 3, 4, 5-9); the seventh digit is the check digit's place.
      {bcCodeUPC_E0, "6543200", false, 2, "UPC-E:06543208"},
      {bcCodeUPC_E0, "1234530", false, 2, "UPC-E:01234531"},
      {bcCodeUPC_E0, "1234540", false, 2, "UPC-E:01234543"},
      {bcCodeUPC_E0, "1234565", false, 2, "UPC-E:01234565"},
      {bcCodeUPC_Supp2, "12", false, 2, "EAN-2:12"},
      {bcCodeUPC_Supp2, "7", false, 2, "EAN-2:07"},
      {bcCodeUPC_Supp5, "54321", false, 2, "EAN-5:54321"},
      {bcCodeUPC_Supp5, "24680", false, 2, "EAN-5:24680"},
      {bcCode39, "CODE39", false, 2, "CODE-39:CODE39"},
      {bcCode39, "CODE39", true, 2, "CODE-39:CODE39W"},  // the reader keeps the check character
      {bcCode39, "$12.50 /+%", false, 3, "CODE-39:$12.50 /+%"},
      {bcCode39Extended, "hello", false, 2, "CODE-39:+H+E+L+L+O"},  // pairs, undecoded
      {bcCode128A, "ABC123", false, 2, "CODE-128:ABC123"},
      {bcCode128B, "Wikipedia", false, 2, "CODE-128:Wikipedia"},
      {bcCode128B, "~{|}`", false, 2, "CODE-128:~{|}`"},
      {bcCode128C, "12345", false, 2, "CODE-128:012345"},
      {bcCodeEAN128A, "0101234", false, 2, "CODE-128:0101234"},
      {bcCodeEAN128C, "0101234567", false, 2, "CODE-128:0101234567"},
      {bcCode93, "TEST93", false, 2, "CODE-93:TEST93"},
      // Longer than 20 characters: both check weights wrap.
      {bcCode93, "THE-QUICK BROWN/FOX+JUMPS$%.", false, 2, "CODE-93:THE-QUICK BROWN/FOX+JUMPS$%."},
      {bcCode93Extended, "Hello, World!", false, 2, "CODE-93:Hello, World!"},
      {bcCode_2_5_interleaved, "123456", false, 2, "I2/5:123456"},
      {bcCode_2_5_interleaved, "12345", false, 3, "I2/5:012345"},
      {bcCodeCodabar, "31117013206375", false, 3, "Codabar:A31117013206375B"},
      {bcCodeCodabar, "-$:/.+", false, 3, "Codabar:A-$:/.+B"},
  };
  const std::string path = testing::TempDir() + "barcode_reader_test.bmp";
  for (const auto& c : cases) {
    TFBarcode barcode;
    barcode.SetTyp(c.typ);
    barcode.SetText(c.text);
    barcode.SetChecksum(c.checksum);
    barcode.SetRatio(c.ratio);
    barcode.SetModul(2);  // the reader mistakes a few one-pixel modules
    barcode.SetHeight(40);
    ASSERT_TRUE(SaveBmpFile(WithQuietZone(barcode.Draw()), path));
    EXPECT_EQ(ReadWithZbar(path), c.read) << int(c.typ) << " " << c.text;
  }
  std::filesystem::remove(path);
}

// Code 128 symbol values 0 to 95 as data and every value as check symbol: each
// printable character alone in code set B (check value + 1), and in pairs for the
// check values the single characters do not reach.
TEST(BarcodeReaderTest, ZbarReadsEveryCode128Symbol) {
  if (!HaveZbar()) GTEST_SKIP() << "zbarimg is not installed";
  const std::string path = testing::TempDir() + "barcode_reader_code128.bmp";
  std::vector<std::string> texts;
  for (int c = 32; c < 128; ++c) texts.emplace_back(1, static_cast<char>(c));
  for (int check = 97; check <= 103; ++check) {  // 103 stands for 0
    [&] {
      for (int v1 = 0; v1 < 95; ++v1) {
        for (int v2 = 0; v2 < 95; ++v2) {
          if ((104 + v1 + 2 * v2) % 103 == check % 103) {
            texts.push_back({static_cast<char>(32 + v1), static_cast<char>(32 + v2)});
            return;
          }
        }
      }
    }();
  }
  for (const std::string& text : texts) {
    TFBarcode barcode;
    barcode.SetTyp(bcCode128B);
    barcode.SetText(text);
    barcode.SetModul(2);
    ASSERT_TRUE(SaveBmpFile(WithQuietZone(barcode.Draw()), path));
    EXPECT_EQ(ReadWithZbar(path), "CODE-128:" + text) << "\"" << text << "\"";
  }
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace talum
