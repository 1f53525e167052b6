#pragma once
// A setting named by section, key and default, read from an INI store in one
// call. The configuration and profile key lists are made of these.

#include <cstdint>
#include <string>
#include <string_view>

#include "station/ini_store.h"

namespace talum {

struct TextKey {
  std::string_view section;
  std::string_view name;
  std::string_view fallback;  // UTF-8
};

struct IntKey {
  std::string_view section;
  std::string_view name;
  int32_t fallback;
};

struct BoolKey {
  std::string_view section;
  std::string_view name;
  bool fallback;
};

// UTF-8 text of the key, or its default.
inline std::string Read(const IniStore& ini, const TextKey& key) {
  return ini.ReadString(key.section, key.name, key.fallback);
}
inline int32_t Read(const IniStore& ini, const IntKey& key) {
  return ini.ReadInteger(key.section, key.name, key.fallback);
}
inline bool Read(const IniStore& ini, const BoolKey& key) {
  return ini.ReadBool(key.section, key.name, key.fallback);
}

}  // namespace talum
