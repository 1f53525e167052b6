/*
 * Moves the page setup between the profile's PRINT keys, the paper list and RTF. LoadPageSetup
 * reads the keys over a given page through ParseCentimetres, and SavePageSetup writes them back
 * through CentimetresText. ChoosePaper and SetOrientation keep width and height in line with the
 * paper and orientation, and RtfPagePrefix turns the lengths into twips.
 */
#include "output/page_setup.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "records/text_functions.h"

namespace talum {
namespace {

constexpr double kMaxCentimetres = 1000;
constexpr int kTwipsPerCentimetre = 567;

void ReadLength(const IniStore& profile, const TextKey& key, double& length) {
  // A missing or unparsable value leaves `length` as it was, which is how the defaults survive.
  if (const auto value = ParseCentimetres(Read(profile, key))) length = *value;
}

}  // namespace

int PaperByName(std::string_view name) {
  for (int i = 0; i < kPaperCount; ++i) {
    if (kPaperSizes[i].name == name) return i;
  }
  return kCustomPaper;
}

std::optional<int> PaperByNameNoCase(std::string_view name) {
  for (int i = 0; i < kPaperCount; ++i) {
    if (EqualsNoCase(kPaperSizes[i].name, name)) return i;
  }
  return std::nullopt;
}

void ChoosePaper(PageSetup& page, int paper) {
  // A paper index out of range is clamped, so kPaperSizes is never read outside its bounds; A4 in
  // portrait gives width 21 and height 29.7.
  page.paper = std::clamp(paper, 0, kCustomPaper);
  const PaperSize& size = kPaperSizes[page.paper];
  const double long_side = size.long_mm / 10.0, short_side = size.short_mm / 10.0;
  page.width = page.landscape ? long_side : short_side;
  page.height = page.landscape ? short_side : long_side;
}

void SetOrientation(PageSetup& page, bool landscape) {
  page.landscape = landscape;
  // Width and height are only swapped, never taken from the paper, so a typed custom size is kept.
  if ((landscape && page.width < page.height) || (!landscape && page.width > page.height))
    std::swap(page.width, page.height);
}

std::optional<double> ParseCentimetres(std::string_view text) {
  text = Trim(text);
  if (text.empty()) return std::nullopt;
  double whole = 0, scale = 1;
  bool point = false, digits = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digits = true;
      if (point) {
        scale /= 10;
        whole += (c - '0') * scale;
      } else {
        whole = whole * 10 + (c - '0');
      }
      // Checked after each digit, so "1001" fails at its fourth digit while exactly 1000 is
      // accepted.
      if (whole > kMaxCentimetres) return std::nullopt;
    } else if ((c == '.' || c == ',' || c == '\'') && !point) {
      point = true;
    } else {
      return std::nullopt;
    }
  }
  // A lone separator such as "." has no digits and is refused.
  if (!digits) return std::nullopt;
  return whole;
}

std::string CentimetresText(double centimetres) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", centimetres);
  std::string result(text);
  // Trailing zeros and then a bare point are dropped: 21 prints "21.00" and ends as "21", 0.5 ends
  // as "0.5", 0 as "0".
  result.erase(result.find_last_not_of('0') + 1);
  if (result.back() == '.') result.pop_back();
  return result;
}

int Twips(double centimetres) {
  // A hair above the product, so that 2 x 567 is not cut to 1133 by rounding.
  return static_cast<int>(std::floor(centimetres * kTwipsPerCentimetre + 1e-6));
}

std::string RtfPagePrefix(const PageSetup& page) {
  // For the default A4 page: width 11907, height 16839 (29.7 x 567 = 16839.9, cut), left 1701,
  // right 850, top and bottom 1134.
  std::string prefix = "\\paperw" + std::to_string(Twips(page.width)) + "\\paperh" +
                       std::to_string(Twips(page.height)) + "\\margl" + std::to_string(Twips(page.left)) +
                       "\\margr" + std::to_string(Twips(page.right)) + "\\margt" + std::to_string(Twips(page.top)) +
                       "\\margb" + std::to_string(Twips(page.bottom)) + " ";
  if (page.landscape) prefix += "\\lndscpsxn ";
  return prefix;
}

void LoadPageSetup(const IniStore& profile, const std::vector<std::string>& installed_fonts,
                   std::string_view interface_font, PageSetup& page) {
  // Only the paper index comes from the alias; width and height still come from their own keys,
  // not from the paper's sizes.
  if (profile.Find(profile::kPageFontAlias.section, profile::kPageFontAlias.name))
    page.paper = PaperByName(Read(profile, profile::kPageFontAlias));
  ReadLength(profile, profile::kPageWidth, page.width);
  ReadLength(profile, profile::kPageHeight, page.height);
  ReadLength(profile, profile::kPageLeft, page.left);
  ReadLength(profile, profile::kPageRight, page.right);
  ReadLength(profile, profile::kPageUp, page.top);
  ReadLength(profile, profile::kPageDown, page.bottom);
  const std::string orientation = Read(profile, profile::kPageOrientation);
  if (orientation == "0" || orientation == "1") page.landscape = orientation == "1";
  const std::string wanted =
      profile.Find(profile::kPageFont.section, profile::kPageFont.name) ? Read(profile, profile::kPageFont)
                                                                        : std::string(interface_font);
  if (installed_fonts.empty()) {
    page.font = wanted;
    return;
  }
  const bool installed = std::find(installed_fonts.begin(), installed_fonts.end(), wanted) != installed_fonts.end();
  // A font that is not installed gives way to the first installed family, so with a non-empty list
  // page.font is always one of them.
  page.font = installed ? wanted : installed_fonts.front();
}

void SavePageSetup(const PageSetup& page, IniStore& profile) {
  const auto write = [&profile](const TextKey& key, std::string_view value) {
    profile.WriteString(key.section, key.name, value);
  };
  write(profile::kPageWidth, CentimetresText(page.width));
  write(profile::kPageHeight, CentimetresText(page.height));
  write(profile::kPageLeft, CentimetresText(page.left));
  write(profile::kPageRight, CentimetresText(page.right));
  write(profile::kPageUp, CentimetresText(page.top));
  write(profile::kPageDown, CentimetresText(page.bottom));
  write(profile::kPageOrientation, page.landscape ? "1" : "0");
  write(profile::kPageFont, page.font);
  // page.paper must be a valid index here.
  write(profile::kPageFontAlias, kPaperSizes[page.paper].name);
}

}  // namespace talum
