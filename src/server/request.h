#pragma once
// A request as the server reads it, once the framing has been taken off.

#include <string>
#include <vector>

namespace talum {

struct Request {
  bool gateway = false;       // arrived as an HTTP POST
  std::string peer;           // the address it came from ("" when not from the network)
  std::string workstation;    // header line 0
  char command = 0;           // header line 1 ('4' for an abort message)
  std::string client_id;      // header line 2
  std::string sequence;       // header line 3
  std::string password;       // header line 4
  std::string user;           // header line 5
  bool retried = false;       // header line 8 reads "1"
  std::vector<std::string> params;  // lines 9 on; a final line break adds no line

  // The parameter line n, or "" when the request has fewer lines.
  const std::string& Param(size_t n) const {
    static const std::string empty;
    return n < params.size() ? params[n] : empty;
  }
};

}  // namespace talum
