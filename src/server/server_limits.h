#pragma once
// What one request, one connection and one address may take from talumd. Every
// value has a default; a data folder may change any of them in server/limits.ini,
// section [Limits], read when the server starts (see README.md, "Limits").

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <string>

namespace talum {

struct ServerLimits {
  // One request's answer: the result lines with their line ends, and a binary part.
  size_t answer_bytes = size_t{64} << 20;
  // One request's work, shared by all its parts.
  size_t work_postings = size_t{8} << 20;   // postings read
  size_t work_records = 1000000;            // records read or formatted
  std::chrono::milliseconds work_time{20000};

  // Requests on the wire.
  size_t request_bytes = size_t{64} << 20;         // one whole request
  size_t unchecked_request_bytes = size_t{64} << 10;  // before its header is checked
  size_t pending_request_bytes = size_t{256} << 20;   // all unfinished requests together
  std::chrono::milliseconds first_byte_time{5000};
  std::chrono::milliseconds request_time{30000};  // to receive a request, to send its answer

  // Connections.
  size_t connections = 1024;
  size_t connections_per_address = 32;
  // Of the connections, this many are kept for addresses holding a registration.
  size_t registered_connections = 256;

  // Registered clients and their locks.
  size_t clients = 4096;
  std::chrono::seconds registration_time{3600};  // a registration not used this long lapses
  std::chrono::seconds lock_time{1800};          // a record lock lapses after this

  // Failed log-ins of one address: the first ones are answered at once, each further
  // one after a delay that doubles up to the maximum; forgotten after the window.
  int free_login_failures = 5;
  std::chrono::milliseconds login_delay{1000};
  std::chrono::milliseconds max_login_delay{30000};
  std::chrono::seconds login_failure_window{900};
};

// Reads the [Limits] section of the file over the defaults. A missing file gives
// the defaults; a value that is not a whole number above 0 keeps its default and
// adds a line to `warnings`.
ServerLimits LoadServerLimits(const std::filesystem::path& file, std::string& warnings);

}  // namespace talum
