/*
 * Maps the FONTSIZE code to a base point size and copies the face and character set from the local
 * configuration.
 */
#include "station/font_settings.h"

namespace talum {

int BaseFontSize(int size_code) {
  return size_code >= 1 && size_code <= 4 ? 8 + size_code : 8;
}

FontSettings ReadFontSettings(const LocalConfig& config) {
  return FontSettings{config.font_name, config.font_char_set, BaseFontSize(config.font_size_code)};
}

}  // namespace talum
