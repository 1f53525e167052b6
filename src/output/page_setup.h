#pragma once
// The page of printed documents: paper, orientation, margins and font, kept in the
// PRINT section of the workstation profile, and the RTF page prefix they make. The
// page setup window (page_setup_form.h) edits one of these; the print run and
// `talum print` read it.
//
// Lengths are centimetres. The window's fields and the profile keys hold them as
// text with "." as the decimal separator; CentimetresText writes them that way.

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "station/ini_key.h"
#include "station/ini_store.h"

namespace talum {

namespace profile {
inline constexpr TextKey kPageWidth{"PRINT", "PAGEWIDTH", ""};
inline constexpr TextKey kPageHeight{"PRINT", "PAGEHEIGHT", ""};
inline constexpr TextKey kPageLeft{"PRINT", "PAGELEFT", ""};
inline constexpr TextKey kPageRight{"PRINT", "PAGERIGHT", ""};
inline constexpr TextKey kPageUp{"PRINT", "PAGEUP", ""};
inline constexpr TextKey kPageDown{"PRINT", "PAGEDOWN", ""};
inline constexpr TextKey kPageOrientation{"PRINT", "PAGEORIENTATION", ""};  // 0 portrait, 1 landscape
inline constexpr TextKey kPageFont{"PRINT", "PAGEFONT", ""};
inline constexpr TextKey kPageFontAlias{"PRINT", "PAGEFONT_ALIAS", ""};     // the paper's name
}  // namespace profile

struct PaperSize {
  std::string_view name;  // UTF-8
  int long_mm;
  int short_mm;
};

// The papers of the size list, in its order; the last one is the custom paper,
// whose width and height may be typed.
inline constexpr PaperSize kPaperSizes[] = {
    {"A4", 297, 210},    {"A5", 210, 148},     {"A6", 148, 105},
    {"Folio", 280, 216}, {"Quarto", 356, 216}, {"Другой", 230, 110},
};
inline constexpr int kPaperCount = static_cast<int>(std::size(kPaperSizes));
inline constexpr int kCustomPaper = kPaperCount - 1;

struct PageSetup {
  int paper = 0;  // index in kPaperSizes
  double width = 21;
  double height = 29.7;
  bool landscape = false;
  double left = 3;
  double right = 1.5;
  double top = 2;
  double bottom = 2;
  std::string font;  // UTF-8; empty: the program's interface font
};

// The index of a paper by its name (exact), kCustomPaper for any other name.
int PaperByName(std::string_view name);
// A paper by the --page text: a name of the list in any letter case; nothing for
// another text.
std::optional<int> PaperByNameNoCase(std::string_view name);

// Sets width and height from the paper's sizes and the orientation.
void ChoosePaper(PageSetup& page, int paper);
// Sets the orientation, swapping width and height when needed, so that landscape
// has the larger width and portrait the larger height.
void SetOrientation(PageSetup& page, bool landscape);

// A length typed into a field or read from a key: digits with one "." (or ","
// or "'", which the field takes for it); nothing for anything else or a negative
// or absurd value (above 1000 cm).
std::optional<double> ParseCentimetres(std::string_view text);
// "21", "29.7", "1.5": at most two decimals, no trailing zeros.
std::string CentimetresText(double centimetres);
// Centimetres as twips (x 567), cut to an integer.
int Twips(double centimetres);

// "\paperw" width "\paperh" height "\margl" left "\margr" right "\margt" top
// "\margb" bottom in twips, a blank, and "\lndscpsxn " in landscape.
std::string RtfPagePrefix(const PageSetup& page);

// The page of the profile over `page` (usually the defaults): a paper name not in
// the list selects the custom paper; each length key that is missing or not a
// length keeps the current value, and so does the orientation. The font is the
// first of `installed_fonts`, replaced by PAGEFONT (`interface_font` when the key
// is missing) when that is installed; an empty list keeps the wanted font.
void LoadPageSetup(const IniStore& profile, const std::vector<std::string>& installed_fonts,
                   std::string_view interface_font, PageSetup& page);
// Writes the page to the profile keys (the profile in memory only).
void SavePageSetup(const PageSetup& page, IniStore& profile);

}  // namespace talum
