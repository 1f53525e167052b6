/*
 * Derives the profile settings that need checks beyond a plain read.
 */
#include "station/workstation_profile.h"

#include "station/profile_keys.h"

namespace talum {

char ReplacementChar(const IniStore& profile) {
  const std::string value = profile.ReadAnsiString(profile::kZaboyChar.section, profile::kZaboyChar.name,
                                                   profile::kZaboyChar.fallback);
  // The byte is read as unsigned, so code-page and UTF-8 bytes (0x80 and up) fall outside the
  // printable range and give "?".
  const unsigned char first = value.empty() ? '?' : static_cast<unsigned char>(value.front());
  return first >= ' ' && first <= '~' ? static_cast<char>(first) : '?';
}

std::string RubricGroupPrefix(const IniStore& profile) {
  constexpr size_t kMaxCharacters = 10;
  const std::string value = Read(profile, profile::kPrefRubGroup);
  size_t characters = 0;
  // Example: with twelve ASCII characters, the eleventh starts at byte 10, so the value is cut to
  // ten. A cut always falls before a lead byte, so no character is split.
  for (size_t i = 0; i < value.size(); ++i) {
    // A byte that is not a UTF-8 continuation byte starts the next character.
    if ((static_cast<unsigned char>(value[i]) & 0xC0) != 0x80 && ++characters > kMaxCharacters)
      return value.substr(0, i);
  }
  return value;
}

std::string RequestFormatName(const IniStore& profile) {
  return profile.ReadString("Request", "RqstPft", Read(profile, profile::kRqstDbn));
}

}  // namespace talum
