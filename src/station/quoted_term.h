#pragma once
// Every value written between double quotes into a search expression goes
// through here: a term, a code, an identifier. A double quote inside the value
// would end the term early and let the rest be read as operators and other
// terms, so it is dropped.

#include <string>
#include <string_view>

namespace talum {

// The value without its double quotes.
std::string WithoutDoubleQuotes(std::string_view value);

// A double quote, the prefix, the value, "$" when truncated, a double quote;
// double quotes inside the prefix or the value are dropped.
std::string QuotedTerm(std::string_view prefix, std::string_view value, bool truncate);

}  // namespace talum
