#pragma once
// Reading decimal numbers out of protocol and record text.

#include <cstdint>
#include <optional>
#include <string_view>

namespace talum {

// The whole text read as a 32-bit decimal integer: leading blanks and one sign are
// allowed, nothing may follow the digits. Empty when it is not such a number or
// does not fit in 32 bits.
std::optional<int32_t> ParseInt(std::string_view text);

// ParseInt, with a fallback for text that is not a number.
int32_t StrToIntDef(std::string_view text, int32_t fallback);

}  // namespace talum
