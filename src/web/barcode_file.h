#pragma once
// Barcode pictures in the work folder: the full display draws the text of a
// "!!text!!" image once into "@TALUM_barcode_<text>.bmp" and shows that file.

#include <string>
#include <string_view>

#include "web/barcode.h"

namespace talum {

// "@TALUM_barcode_" + text + ".bmp", with colon, backslash, slash and blank of the
// text each made "_".
std::string BarcodeFileName(std::string_view text);

// The path of the picture of `text` in `work_folder` (which ends with "/"), drawn
// with the type and height set on `barcode` when the file does not exist yet.
// Empty when the file could not be written. Throws EBarcodeError for a text the
// type cannot encode; no file is made then.
std::string MakeBarcodeFile(TFBarcode& barcode, std::string_view text, std::string_view work_folder);

}  // namespace talum
