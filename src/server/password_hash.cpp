#include "server/password_hash.h"

#include <crypt.h>

#include <memory>

namespace talum {
namespace {

constexpr const char* kYescryptPrefix = "$y$";

}  // namespace

bool EqualInConstantTime(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    difference |= static_cast<unsigned char>(a[i] ^ b[i]);
  }
  return difference == 0;
}

bool PasswordMatchesHash(std::string_view password, const std::string& hash) {
  // crypt reads a C string: a password holding a zero byte cannot be the one.
  if (password.find('\0') != std::string_view::npos) return false;
  const std::string text(password);
  auto data = std::make_unique<crypt_data>();
  const char* result = crypt_rn(text.c_str(), hash.c_str(), data.get(), sizeof(crypt_data));
  // A failed crypt_rn gives null (or a text beginning with "*"), never the hash.
  return result != nullptr && result[0] != '*' && EqualInConstantTime(result, hash);
}

std::string HashPassword(std::string_view password) {
  if (password.find('\0') != std::string_view::npos) return {};
  char setting[CRYPT_GENSALT_OUTPUT_SIZE];
  if (!crypt_gensalt_rn(kYescryptPrefix, 0, nullptr, 0, setting, sizeof setting)) return {};
  const std::string text(password);
  auto data = std::make_unique<crypt_data>();
  const char* result = crypt_rn(text.c_str(), setting, data.get(), sizeof(crypt_data));
  if (result == nullptr || result[0] == '*') return {};
  return result;
}

}  // namespace talum
