#pragma once
// The barcode component: turns a text into the bars and spaces of one of 23
// symbologies and draws them. The full display uses it for the "!!text!!" images
// of formatted records; the workstation sets only the text, the type and the height.
//
// A text becomes an element string, one character per bar or space:
//   "0" "1" "2" "3"  space of width w1 w2 w3 w4
//   "5" "6" "7" "8"  bar of full height, width w1 w2 w3 w4
//   "A" "B" "C" "D"  short bar (two fifths of the height), width w1 w2 w3 w4
// with w1 = Modul, w2 = Modul x ratio (nearest integer), w3 = w2 * 3 / 2 and
// w4 = 2 * w2. With the defaults the widths are 1, 2, 3 and 4 pixels, the module
// widths of Code 128, Code 93, EAN and UPC.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "web/barcode_picture.h"

namespace talum {

enum TBarcodeType : uint8_t {
  bcCode_2_5_interleaved = 0,
  bcCode_2_5_industrial = 1,
  bcCode_2_5_matrix = 2,
  bcCode39 = 3,
  bcCode39Extended = 4,
  bcCode128A = 5,
  bcCode128B = 6,
  bcCode128C = 7,
  bcCode93 = 8,
  bcCode93Extended = 9,
  bcCodeMSI = 10,
  bcCodePostNet = 11,
  bcCodeCodabar = 12,
  bcCodeEAN8 = 13,
  bcCodeEAN13 = 14,
  bcCodeUPC_A = 15,
  bcCodeUPC_E0 = 16,
  bcCodeUPC_E1 = 17,
  bcCodeUPC_Supp2 = 18,
  bcCodeUPC_Supp5 = 19,
  bcCodeEAN128A = 20,
  bcCodeEAN128B = 21,
  bcCodeEAN128C = 22,
};

enum TCheckSumMethod { csmNone, csmModulo10 };

// A text the component cannot draw; what() is the message shown to the user.
class EBarcodeError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class BarcodeElementKind { kSpace, kBar, kShortBar };

struct BarcodeElement {
  BarcodeElementKind kind;
  int width;  // pixels
  bool operator==(const BarcodeElement&) const = default;
};

class TFBarcode {
 public:
  static constexpr const char* kClassName = "TFBarcode";
  static constexpr int kLastType = bcCodeEAN128C;
  // Pictures above this many pixels are refused rather than drawn.
  static constexpr int64_t kMaxPixels = int64_t{1} << 26;

  const std::string& Text() const { return text_; }
  void SetText(std::string text) { text_ = std::move(text); }
  uint8_t Typ() const { return typ_; }
  void SetTyp(uint8_t typ) { typ_ = typ; }
  int Modul() const { return modul_; }
  // Values outside 1 to 49 are ignored.
  void SetModul(int modul);
  double Ratio() const { return ratio_; }
  void SetRatio(double ratio) { ratio_ = ratio; }
  int Height() const { return height_; }
  void SetHeight(int height) { height_ = height; }
  bool Checksum() const { return checksum_; }
  void SetChecksum(bool checksum) { checksum_ = checksum; }
  TCheckSumMethod CheckSumMethod() const { return check_sum_method_; }
  void SetCheckSumMethod(TCheckSumMethod method) { check_sum_method_ = method; }
  // Colours as 0xRRGGBB: spaces and bars.
  uint32_t Color() const { return color_; }
  void SetColor(uint32_t color) { color_ = color; }
  uint32_t ColorBar() const { return color_bar_; }
  void SetColorBar(uint32_t color) { color_bar_ = color; }

  // The element string of the text (table above). Throws EBarcodeError for a text
  // the type cannot encode or a type above 22.
  std::string ElementString() const;
  // The elements left to right with their widths in pixels; throws as ElementString.
  std::vector<BarcodeElement> Elements() const;
  // The sum of the element widths; throws as ElementString.
  int Width() const;
  // The picture Width() x Height(): each element a column from the top edge,
  // full bars down to the bottom, short bars standing on the bottom edge two fifths
  // of the height tall, spaces in Color. Throws as ElementString, and for a
  // picture above kMaxPixels.
  BarcodePicture Draw() const;

 private:
  // The ratio after the clamp of the current type.
  double EffectiveRatio() const;
  // w1 to w4 in pixels.
  std::array<int, 4> Widths() const;

  std::string text_;
  uint8_t typ_ = bcCodeEAN13;
  int modul_ = 1;
  double ratio_ = 2.0;
  int height_ = 40;
  bool checksum_ = false;
  TCheckSumMethod check_sum_method_ = csmModulo10;
  uint32_t color_ = 0xFFFFFF;
  uint32_t color_bar_ = 0x000000;
};

}  // namespace talum
