// Drives the barcode component with any type byte and any text, as the "!!text!!"
// images of a formatted record bring them: every input must give a picture or an
// EBarcodeError, never a crash. Checks that a picture has the width the component
// reports, holds only 0 and 1 pixels, and turns into a bitmap of the right size.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "web/barcode.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace talum;
  if (size < 3) return 0;
  // Byte 0: the type (any value, so wrong types are tried too); byte 1: Checksum,
  // the check method and Modul; byte 2: the ratio in tenths; the rest: the text.
  TFBarcode barcode;
  barcode.SetTyp(data[0]);
  barcode.SetChecksum(data[1] & 1);
  barcode.SetCheckSumMethod(data[1] & 2 ? csmNone : csmModulo10);
  barcode.SetModul(1 + (data[1] >> 2) % 4);
  barcode.SetRatio(data[2] / 10.0);
  barcode.SetHeight(5);
  barcode.SetText(std::string(reinterpret_cast<const char*>(data) + 3, size - 3));
  try {
    const BarcodePicture picture = barcode.Draw();
    Check(picture.width == barcode.Width() && picture.width > 0 && picture.height == 5);
    Check(picture.pixels.size() == static_cast<size_t>(picture.width) * picture.height);
    for (uint8_t pixel : picture.pixels) Check(pixel <= 1);
    const size_t row_bytes = ((static_cast<size_t>(picture.width) + 31) / 32) * 4;
    Check(EncodeBmp(picture).size() == 62 + row_bytes * picture.height);
  } catch (const EBarcodeError& error) {
    Check(error.what()[0] != '\0');
  }
  return 0;
}
