/*
 * Implements TFBarcode: checks the text against the type, turns it into an element string with the
 * symbology encoders, maps the element codes to pixel widths and rasterises them. Width and Draw
 * go through Elements, which calls ElementString and Widths. Every call therefore recomputes from
 * the current properties, and the setters may come in any order. A text the type cannot encode, a
 * type above 22 or an oversized picture raises EBarcodeError.
 */
#include "web/barcode.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "records/numbering_pieces.h"
#include "web/barcode_symbologies.h"

namespace talum {
namespace {

// These are the types whose text is trimmed and must consist only of digits before it reaches its
// encoder.
bool DigitsOnly(uint8_t typ) {
  switch (typ) {
    case bcCode_2_5_interleaved:
    case bcCode_2_5_industrial:
    case bcCode_2_5_matrix:
    case bcCode128C:
    case bcCodeMSI:
    case bcCodePostNet:
    case bcCodeEAN8:
    case bcCodeEAN13:
    case bcCodeUPC_A:
    case bcCodeUPC_E0:
    case bcCodeUPC_E1:
    case bcCodeUPC_Supp2:
    case bcCodeUPC_Supp5:
    case bcCodeEAN128C:
      return true;
    default:
      return false;
  }
}

// An empty string counts as all digits.
bool AllDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

[[noreturn]] void InternalError() {
  throw EBarcodeError(std::string(TFBarcode::kClassName) + ": internal Error");
}

}  // namespace

void TFBarcode::SetModul(int modul) {
  // An out-of-range value keeps the previous module width.
  if (modul >= 1 && modul <= 49) modul_ = modul;
}

double TFBarcode::EffectiveRatio() const {
  // Example: a ratio of 5 becomes 3 for 2 of 5 matrix and for Code 39. The Code 128 types, Code
  // 93, MSI, PostNet and EAN-128 take it unchanged.
  if (typ_ == bcCode_2_5_matrix) return std::clamp(ratio_, 2.25, 3.0);
  const bool unclamped = (typ_ >= bcCode128A && typ_ <= bcCodePostNet) || typ_ >= bcCodeEAN128A;
  return unclamped ? ratio_ : std::clamp(ratio_, 2.0, 3.0);
}

std::array<int, 4> TFBarcode::Widths() const {
  // An unclamped ratio may be anything; the wide width stays a sane pixel count.
  double wide = std::round(modul_ * EffectiveRatio());
  // The negated test also catches NaN. Example: Modul 2 with ratio 2.5 gives w2 = 5, so the widths
  // are 2, 5, 7 (integer half) and 10.
  if (!(wide >= 1.0)) wide = 1.0;
  if (wide > 1000.0) wide = 1000.0;
  const int w2 = static_cast<int>(wide);
  return {modul_, w2, w2 * 3 / 2, 2 * w2};
}

std::string TFBarcode::ElementString() const {
  if (typ_ > kLastType) throw EBarcodeError(std::string(kClassName) + ": wrong BarcodeType");
  std::string_view text = text_;
  if (DigitsOnly(typ_)) {
    text = TrimBlanks(text);
    if (!AllDigits(text)) throw EBarcodeError("Barcode must be numeric");
  }
  // Only the EAN, UPC-A and EAN-128 encoders use this; Code 39 takes the checksum flag alone.
  const bool modulo10 = checksum_ && check_sum_method_ == csmModulo10;
  switch (typ_) {
    case bcCode_2_5_interleaved:
      // Digits go in pairs; an odd count gets a leading zero so that none is lost.
      return EncodeTwoOfFiveInterleaved(text.size() % 2 == 1 ? "0" + std::string(text) : std::string(text));
    case bcCode_2_5_industrial: return EncodeTwoOfFiveIndustrial(text);
    case bcCode_2_5_matrix: return EncodeTwoOfFiveMatrix(text);
    case bcCode39: return EncodeCode39(text, checksum_);
    case bcCode39Extended: return EncodeCode39(Code39FullAscii(text), checksum_);
    case bcCode128A: return EncodeCode128('A', text, false);
    case bcCode128B: return EncodeCode128('B', text, false);
    case bcCode128C: return EncodeCode128('C', text, false);
    case bcCode93: return EncodeCode93(text, false);
    case bcCode93Extended: return EncodeCode93(text, true);
    case bcCodeMSI: return EncodeMsi(text);
    case bcCodePostNet: return EncodePostNet(text);
    case bcCodeCodabar: return EncodeCodabar(text);
    case bcCodeEAN8: return EncodeEan8(text, modulo10);
    case bcCodeEAN13: return EncodeEan13(text, modulo10);
    case bcCodeUPC_A: return EncodeUpcA(text, modulo10);
    case bcCodeUPC_E0: return EncodeUpcE(text, 0);
    case bcCodeUPC_E1: return EncodeUpcE(text, 1);
    case bcCodeUPC_Supp2: return EncodeUpcSupplement(text, 2);
    case bcCodeUPC_Supp5: return EncodeUpcSupplement(text, 5);
    default: {  // EAN-128 A, B, C
      std::string data(text);
      if (modulo10) data += Modulo10CheckDigit(data);
      // Type 21 gives 'B'. When enabled, the modulo-10 digit is appended to the data before Code
      // 128 computes its own check.
      return EncodeCode128(static_cast<char>('A' + typ_ - bcCodeEAN128A), data, true);
    }
  }
}

std::vector<BarcodeElement> TFBarcode::Elements() const {
  const std::string codes = ElementString();
  const std::array<int, 4> widths = Widths();
  std::vector<BarcodeElement> elements;
  elements.reserve(codes.size());
  for (char code : codes) {
    // Codes 4 and 9, and any other character, are not element codes and raise the internal error.
    if (code >= '0' && code <= '3') {
      elements.push_back({BarcodeElementKind::kSpace, widths[code - '0']});
    } else if (code >= '5' && code <= '8') {
      elements.push_back({BarcodeElementKind::kBar, widths[code - '5']});
    } else if (code >= 'A' && code <= 'D') {
      elements.push_back({BarcodeElementKind::kShortBar, widths[code - 'A']});
    } else {
      InternalError();
    }
  }
  return elements;
}

int TFBarcode::Width() const {
  int64_t width = 0;
  for (const BarcodeElement& element : Elements()) width += element.width;
  // The sum is kept in 64 bits and capped here, so the cast below cannot overflow.
  if (width > kMaxPixels) throw EBarcodeError(std::string(kClassName) + ": picture too large");
  return static_cast<int>(width);
}

BarcodePicture TFBarcode::Draw() const {
  const std::vector<BarcodeElement> elements = Elements();
  BarcodePicture picture;
  picture.space_color = color_;
  picture.bar_color = color_bar_;
  int64_t width = 0;
  for (const BarcodeElement& element : elements) width += element.width;
  const int height = std::max(height_, 0);
  // A negative height draws as 0. The limit counts at least one row, so the width stays bounded
  // even then.
  if (width * std::max(height, 1) > kMaxPixels) {
    throw EBarcodeError(std::string(kClassName) + ": picture too large");
  }
  picture.width = static_cast<int>(width);
  picture.height = height;
  picture.pixels.assign(static_cast<size_t>(width) * height, 0);
  // Example: height 40 gives 40 - 16 = 24, so short bars fill rows 24 to 39. Pixels are row-major,
  // 0 for a space and 1 for a bar.
  const int short_top = height - height * 2 / 5;
  int x = 0;
  for (const BarcodeElement& element : elements) {
    if (element.kind != BarcodeElementKind::kSpace) {
      const int top = element.kind == BarcodeElementKind::kBar ? 0 : short_top;
      for (int y = top; y < height; ++y) {
        std::fill_n(picture.pixels.begin() + static_cast<ptrdiff_t>(y) * picture.width + x, element.width, 1);
      }
    }
    x += element.width;
  }
  return picture;
}

}  // namespace talum
