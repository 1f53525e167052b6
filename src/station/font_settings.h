#pragma once
// The fonts of the whole run: the face and character set every window gets, and
// the base size S (8 to 12 points), which is also the unit of grid widths and
// row heights in the main window.

#include <string>

#include "station/local_config.h"

namespace talum {

// FONTSIZE code 1, 2, 3, 4 gives 9, 10, 11, 12 points; any other value 8.
int BaseFontSize(int size_code);

struct FontSettings {
  std::string face;
  int char_set = 204;
  int base_size = 8;  // S

  // Sizes derived from S, in pixels.
  int GridRowHeight() const { return 2 * base_size; }      // also list items
  int TermGridRowHeight() const { return 2 * base_size + 2; }
  int Columns(int units) const { return units * base_size; }  // grid column widths
};

FontSettings ReadFontSettings(const LocalConfig& config);

}  // namespace talum
