#pragma once
// Ordering texts as a reader expects to see them in a list: by the letters of
// the alphabet (Ё beside Е, not before А), without regard to letter case.

#include <string>
#include <string_view>

namespace talum {

// A byte string whose plain byte order is the case-insensitive alphabetical
// order of the UTF-8 texts it was made from (ICU root collation, secondary
// strength). Malformed UTF-8 sorts as U+FFFD.
std::string CollationKey(std::string_view utf8);

}  // namespace talum
