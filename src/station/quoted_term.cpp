/*
 * Builds quoted search terms with every double quote removed from the prefix and the value.
 */
#include "station/quoted_term.h"

namespace talum {

std::string WithoutDoubleQuotes(std::string_view value) {
  std::string clean;
  clean.reserve(value.size());
  for (const char c : value)
    if (c != '"') clean += c;
  return clean;
}

std::string QuotedTerm(std::string_view prefix, std::string_view value, bool truncate) {
  std::string term = "\"";
  term += WithoutDoubleQuotes(prefix);
  term += WithoutDoubleQuotes(value);
  // Prefix A=, value Smi"th and truncate give "A=Smith$".
  if (truncate) term += '$';
  term += '"';
  return term;
}

}  // namespace talum
