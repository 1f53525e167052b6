/*
 * Turns the four restriction bounds into a condition of the format language and wraps a search
 * expression in a sequential search that applies it. RestrictionCondition picks the year and date
 * condition texts, then replaces their markers !1 to !4 with the typed bounds, or with open bounds
 * where a field is blank. RestrictExpression merges that condition into an existing sequential
 * search or builds a new one.
 */
#include "search/restriction.h"

#include <algorithm>

#include "search/sequential_query.h"

namespace talum {
namespace {

constexpr std::string_view kYearCondition =
    "((p(v934) and val(v934)>=!1 and val(v934)<=!2) or (p(v463) and val(v463^j)>=!1 and val(v463^j)<=!2) or "
    "(p(v210) and val(v210^d)>=!1 and val(v210^d)<=!2) or "
    "(a(v210) and p(v461) and val(v461^h)>=!1 and val(v461^h)<=!2))";
constexpr std::string_view kDateCondition =
    "val(&zududa(\"Av907^A#1\"d907))>=!3 and val(&zududa(\"Av907^A#1\"d907))<=!4";
// What a blank field stands for.
constexpr std::array<std::string_view, 4> kOpenBounds = {"0", "9999", "0", "99999999"};

}  // namespace

bool RestrictionBounds::Blank(std::string_view text) { return text.empty() || text.front() == ' '; }

bool RestrictionBounds::Acceptable(int field, std::string_view text) {
  // Empty text counts as all blanks and is acceptable; otherwise "0123" passes for a year field,
  // while "123" and "12a4" fail.
  if (std::all_of(text.begin(), text.end(), [](char c) { return c == ' '; })) return true;
  return static_cast<int>(text.size()) == Width(field) &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool RestrictionBounds::AllBlank() const {
  return std::all_of(fields.begin(), fields.end(), [](const std::string& field) { return Blank(field); });
}

std::string RestrictionCondition(const RestrictionBounds& bounds) {
  using B = RestrictionBounds;
  std::string condition;
  if (!B::Blank(bounds.fields[B::kYearFrom]) || !B::Blank(bounds.fields[B::kYearTo])) condition = kYearCondition;
  if (!B::Blank(bounds.fields[B::kDateFrom]) || !B::Blank(bounds.fields[B::kDateTo])) {
    if (!condition.empty()) condition += " and ";
    condition += kDateCondition;
  }
  // The markers are replaced in one pass, so a value never meets a marker.
  std::string filled;
  for (size_t i = 0; i < condition.size(); ++i) {
    // A marker's digit picks the field, so "!2" is fields[1], the upper year bound. With the year
    // from "1234" and the year to blank, "!1" becomes "1234" and "!2" becomes the open bound
    // "9999".
    if (condition[i] == '!' && i + 1 < condition.size() && condition[i + 1] >= '1' && condition[i + 1] <= '4') {
      const int field = condition[i + 1] - '1';
      filled += B::Blank(bounds.fields[field]) ? std::string(kOpenBounds[field]) : bounds.fields[field];
      ++i;
    } else {
      filled += condition[i];
    }
  }
  return filled;
}

std::string RestrictExpression(const RestrictionBounds& bounds, std::string_view expression) {
  const std::string condition = RestrictionCondition(bounds);
  if (std::optional<SequentialQuery> earlier = ReadSequentialQuery(expression)) {
    // Its range stays: reading every record would bring in records the
    // earlier search never looked at.
    const SequentialFormat format = ReadSequentialFormat(earlier->format);
    earlier->format = WriteSequentialFormat(JoinConditions(condition, format.body), format.all_occurrences, false);
    return WriteSequentialQuery(*earlier);
  }
  // Any other expression becomes the base of a new sequential search, whose format outputs '1' for
  // a record within the bounds and '0' for any other.
  return WriteSequentialQuery({"if " + condition + " then '1' else '0' fi", "1", "0", std::string(expression)});
}

}  // namespace talum
