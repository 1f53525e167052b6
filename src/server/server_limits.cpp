/*
 * Reads the [Limits] section of an INI file into a ServerLimits whose defaults stay for any key
 * that is absent, empty or invalid. A table pairs each key name with a setter bound to one field,
 * so every value is parsed and checked the same way, and one bad key leaves the others applied.
 * Each rejected value adds one line to warnings. A file that cannot be loaded gives the defaults
 * with no warning.
 */
#include "server/server_limits.h"

#include <charconv>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "server/ini_file.h"

namespace talum {
namespace {

// The whole text must be the number. from_chars accepts no spaces or '+', so "10 " and "+10" fail,
// as does a value outside the int64_t range.
std::optional<int64_t> WholeNumber(std::string_view text) {
  int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ServerLimits LoadServerLimits(const std::filesystem::path& file, std::string& warnings) {
  ServerLimits limits;
  IniFile ini;
  if (!ini.Load(file.string())) return limits;
  struct Key {
    std::string_view name;
    std::function<void(int64_t)> set;
  };
  // Each factory returns a setter that holds a reference to one field of limits, so the setters
  // are usable only while this function runs.
  const auto ms = [](std::chrono::milliseconds& target) {
    return [&target](int64_t v) { target = std::chrono::milliseconds(v); };
  };
  const auto seconds = [](std::chrono::seconds& target) {
    return [&target](int64_t v) { target = std::chrono::seconds(v); };
  };
  const auto count = [](size_t& target) {
    return [&target](int64_t v) { target = static_cast<size_t>(v); };
  };
  const std::vector<Key> keys = {
      {"AnswerBytes", count(limits.answer_bytes)},
      {"WorkPostings", count(limits.work_postings)},
      {"WorkRecords", count(limits.work_records)},
      {"WorkMilliseconds", ms(limits.work_time)},
      {"RequestBytes", count(limits.request_bytes)},
      {"UncheckedRequestBytes", count(limits.unchecked_request_bytes)},
      {"PendingRequestBytes", count(limits.pending_request_bytes)},
      {"FirstByteMilliseconds", ms(limits.first_byte_time)},
      {"RequestMilliseconds", ms(limits.request_time)},
      {"Connections", count(limits.connections)},
      {"ConnectionsPerAddress", count(limits.connections_per_address)},
      {"RegisteredConnections", count(limits.registered_connections)},
      {"Clients", count(limits.clients)},
      {"RegistrationSeconds", seconds(limits.registration_time)},
      {"LockSeconds", seconds(limits.lock_time)},
      {"FreeLoginFailures", [&](int64_t v) { limits.free_login_failures = static_cast<int>(v); }},
      {"LoginDelayMilliseconds", ms(limits.login_delay)},
      {"MaxLoginDelayMilliseconds", ms(limits.max_login_delay)},
      {"LoginFailureWindowSeconds", seconds(limits.login_failure_window)},
  };
  for (const Key& key : keys) {
    const std::string text = ini.Get("Limits", key.name);
    if (text.empty()) continue;
    const auto value = WholeNumber(text);
    // Zero and negative values are refused as well; "Connections=0" adds a warning and keeps the
    // default.
    if (!value || *value <= 0) {
      warnings += "limits.ini: " + std::string(key.name) + "=" + text +
                  " is not a whole number above 0; the default stays\n";
      continue;
    }
    key.set(*value);
  }
  // The reserve cannot take every connection: others must get in too.
  if (limits.registered_connections >= limits.connections) {
    limits.registered_connections = limits.connections / 4;
  }
  return limits;
}

}  // namespace talum
