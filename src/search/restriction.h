#pragma once
// The restriction window's rules: four bounds (years of publication, dates of
// entry) turn any search into a sequential search over the records it found
// whose year and date of entry lie within them.

#include <array>
#include <string>
#include <string_view>

namespace talum {

// The bounds as typed: each blank or all digits of its width.
struct RestrictionBounds {
  enum Field { kYearFrom, kYearTo, kDateFrom, kDateTo };
  std::array<std::string, 4> fields;

  // Four digits for a year, eight (YYYYMMDD) for a date.
  static int Width(int field) { return field < kDateFrom ? 4 : 8; }
  // Blank: empty, or a blank first character.
  static bool Blank(std::string_view text);
  // Blank, or exactly its width of digits: what the field accepts on leaving it.
  static bool Acceptable(int field, std::string_view text);
  bool AllBlank() const;
};

// The condition of the format language that the bounds give: the year
// condition when a year is given, the date condition when a date is, joined by
// " and "; empty when every field is blank.
std::string RestrictionCondition(const RestrictionBounds& bounds);

// The sequential search that keeps, among the hits of `expression`, the
// records within the bounds. An expression that is itself a sequential search
// keeps its condition (joined with the restriction), its record range and its
// base expression; any other is the base, read over every record.
std::string RestrictExpression(const RestrictionBounds& bounds, std::string_view expression);

}  // namespace talum
