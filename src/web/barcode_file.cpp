/*
 * Turns a barcode text into a BMP file in the work folder, and draws it through the given
 * TFBarcode only when no file of that name exists yet.
 */
#include "web/barcode_file.h"

#include <filesystem>
#include <system_error>

#include "records/text_functions.h"

namespace talum {

std::string BarcodeFileName(std::string_view text) {
  return "@TALUM_barcode_" + CleanFileName(text) + ".bmp";
}

std::string MakeBarcodeFile(TFBarcode& barcode, std::string_view text, std::string_view work_folder) {
  std::string path(work_folder);
  path += BarcodeFileName(text);
  std::error_code error;
  // An existing file is returned as it stands, even if the type or height set on barcode has
  // changed since it was drawn.
  if (std::filesystem::exists(path, error)) return path;
  barcode.SetText(std::string(text));
  const BarcodePicture picture = barcode.Draw();
  if (!SaveBmpFile(picture, path)) {
    std::filesystem::remove(path, error);  // no half-written picture stays behind
    return {};
  }
  return path;
}

}  // namespace talum
