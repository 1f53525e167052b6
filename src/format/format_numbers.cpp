/*
 * Converts text to numbers and numbers to text for the format language's numeric functions.
 * NumbersInText scans a text for runs that look like numbers and reads each one with ReadDecimal.
 * FormatNumber chooses between scientific and fixed layouts according to how many arguments were
 * given, and right-aligns the result. Width and decimals pass through Whole first, so negative,
 * NaN or huge values become bounded integers.
 */
#include "format/format_numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "format/format_errors.h"
#include "format/format_scanner.h"

namespace talum {
namespace {

constexpr size_t kMaxNumberCharacters = 256;
constexpr int kDefaultScientificWidth = 23;
constexpr int kMaxDecimals = 64;
constexpr double kIntegerLimit = 2147483647.0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Width and decimals are taken whole, bounded so that a hostile format only
// makes the output overflow.
int Whole(double value, int limit) {
  // Written as a negated comparison so that NaN, zero and negative values all give 0.
  if (!(value > 0)) return 0;
  return value >= limit ? limit : static_cast<int>(value);
}

std::string RightAligned(std::string text, int width) {
  if (static_cast<int>(text.size()) < width) text.insert(0, width - text.size(), ' ');
  return text;
}

// [-| ]d.ddd...E+dddd filling `width` positions (at least one decimal, at most 17).
std::string Scientific(double value, int width) {
  if (!std::isfinite(value)) return RightAligned(value < 0 ? "-INF" : " INF", width);
  // The 9 positions are taken by the sign, the leading digit, the point, E, the exponent sign and
  // four exponent digits, so width 23 gives 14 decimals. Example: 1500 in width 12 has 3 decimals,
  // "1.500E+03" becomes " 1.500E+0003".
  const int decimals = std::clamp(width - 9, 1, 17);
  char mantissa[64];
  // The sign is formatted separately below, so the mantissa is printed from the absolute value.
  std::snprintf(mantissa, sizeof mantissa, "%.*E", decimals, std::fabs(value));
  std::string text(mantissa);
  const size_t e = text.find('E');
  const int exponent = std::atoi(text.c_str() + e + 1);
  char tail[16];
  std::snprintf(tail, sizeof tail, "E%c%04d", exponent < 0 ? '-' : '+', std::abs(exponent));
  text = (value < 0 ? "-" : " ") + text.substr(0, e) + tail;
  return RightAligned(std::move(text), width);
}

}  // namespace

void NumbersInText(std::string_view text, std::vector<double>& numbers) {
  numbers.clear();
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    // A character that cannot start a number is skipped one at a time.
    if (c != '+' && c != '-' && c != '.' && !IsDigit(c)) {
      ++i;
      continue;
    }
    const size_t start = i;
    // A run longer than 256 characters is cut at that point, and the scan then starts a new number
    // at the character where it stopped.
    const size_t limit = std::min(text.size(), start + kMaxNumberCharacters);
    if (c == '+' || c == '-') ++i;
    while (i < limit && (IsDigit(text[i]) || text[i] == '.')) ++i;
    if (i < limit && (text[i] == 'E' || text[i] == 'e')) {
      ++i;
      if (i < limit && (text[i] == '+' || text[i] == '-')) ++i;
      while (i < limit && IsDigit(text[i])) ++i;
    }
    double value = 0;
    // Runs such as "1.2.3", a lone "-" or a lone "." fail to read and are stored as 0.
    if (!ReadDecimal(text.substr(start, i - start), value)) value = 0;
    numbers.push_back(value);
  }
}

std::string FormatNumber(double value, int count, double width, double decimals) {
  // Zero and NaN print nothing, whatever the count.
  if (value == 0 || std::isnan(value)) return {};
  const int limit = static_cast<int>(std::min<size_t>(kMaxOutputBytes + 1, 1 << 30));
  if (count <= 1) return Scientific(value, kDefaultScientificWidth);
  const int w = Whole(width, limit);
  if (count == 2 || decimals < 0) return Scientific(value, w);
  const int d = Whole(decimals, kMaxDecimals);
  char text[128];
  if (d > 0) {
    std::snprintf(text, sizeof text, "%.*f", d, value);
    // Below 1e60 the fixed text has at most 60 integer digits, a sign, a point and 64 decimals, so
    // it fits in the 128-byte buffer.
    if (std::isfinite(value) && std::fabs(value) < 1e60) return RightAligned(text, w);
    return Scientific(value, w);
  }
  // Only values less than 2147483647 away from 1 are printed. For example, 3e9 gives w asterisks.
  if (!(std::fabs(value - 1) < kIntegerLimit)) return std::string(w, '*');
  // With the default rounding mode, nearbyint rounds halves to even, so 2.5 prints as 2.
  std::snprintf(text, sizeof text, "%.0f", std::nearbyint(value));
  return RightAligned(text, w);
}

}  // namespace talum
