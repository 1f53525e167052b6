#pragma once
// Passwords of the users file: a stored value beginning with "$" is a hash made by
// crypt (yescrypt, "$y$"; any method libxcrypt knows is read), anything else a
// password kept as it is typed, so that older data folders keep working.

#include <string>
#include <string_view>

namespace talum {

// Whether the stored value is a hash.
inline bool IsPasswordHash(std::string_view stored) { return stored.starts_with('$'); }
// Whether the password gives the stored hash. False for a hash crypt cannot read.
bool PasswordMatchesHash(std::string_view password, const std::string& hash);
// A yescrypt hash of the password with a fresh random salt; empty when the
// system cannot make one.
std::string HashPassword(std::string_view password);
// Compares two texts in a time that depends on their lengths only.
bool EqualInConstantTime(std::string_view a, std::string_view b);

}  // namespace talum
