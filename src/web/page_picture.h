#pragma once
// Found words underlined on a page picture: under every word box a red line 4
// pixels wide, centred 2 pixels below the box, from its left to its right edge.
// JPEG pictures go through libjpeg, GIF pictures through giflib, and each is
// written back in its own format.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/word_boxes.h"

namespace talum {

enum class PagePictureKind { kNone, kJpeg, kGif };

// By the upper-cased file name: one that contains ".JPG" is a JPEG picture, one
// that contains ".GIF" a GIF picture; anything else (".JPEG" too) is not drawn on.
PagePictureKind PagePictureKindOf(std::string_view file_name);

// Pictures above this many pixels are left alone.
inline constexpr long kMaxPagePicturePixels = 1L << 26;

// The picture with the lines drawn, in the same format; nullopt when the bytes are
// no readable picture of that kind (or too large). Boxes outside the picture are
// clipped. A GIF draws in its palette's colour nearest to red; every frame of the picture is kept, the first one drawn on.
std::optional<std::string> UnderlineJpeg(std::string_view jpeg, const std::vector<WordBox>& boxes);
std::optional<std::string> UnderlineGif(std::string_view gif, const std::vector<WordBox>& boxes);

// Reads `source`, draws by its kind and writes `target`; false when the kind is
// none or anything fails (no target file is left then).
bool UnderlinePagePicture(const std::string& source, const std::string& target, const std::vector<WordBox>& boxes);

}  // namespace talum
