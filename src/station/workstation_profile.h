#pragma once
// Profile settings that need more than a key and its default (the plain keys
// are in station/profile_keys.h).

#include <string>

#include "station/ini_store.h"

namespace talum {

// The character that replaces control characters in record fields before a
// record is written: the first character of ZABOYCHAR; "?" when the value is
// empty, or when its first character is not a printable ASCII character (a
// control character would defeat the replacement, and a byte of the code page
// would break the UTF-8 of the record).
char ReplacementChar(const IniStore& profile);

// The dictionary prefix of the parent-code field of rubric records: PREFRUBGROUP,
// of which at most 10 characters are used.
std::string RubricGroupPrefix(const IniStore& profile);

// The format for order records: RqstPft, by default the order database's name.
std::string RequestFormatName(const IniStore& profile);

}  // namespace talum
