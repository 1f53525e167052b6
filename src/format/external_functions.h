#pragma once
// The dispatch point of external functions: &name(argument) in a format calls
// the ExternalFunctions given to the engine. Without one, or for a name it does
// not know, a call gives no text.

#include <string>
#include <string_view>

namespace talum {

class FormatEngine;
struct FormatRun;

struct ExternalCall {
  std::string_view name;      // upper-cased, without the '&'
  std::string_view argument;  // the argument format's text, at most kMaxArgumentBytes
  int iteration;              // the group pass, 0 outside repeat groups
  FormatRun& run;             // record, database, output so far, clean-up requests
  FormatEngine& engine;       // global variables, tables, host, nested runs
};

class ExternalFunctions {
 public:
  virtual ~ExternalFunctions() = default;
  // Runs one call, appending its text to `result`. kServerOnly sends the whole run
  // to the server; kErrorBadDate and kErrorBadNumber stop it with that code (the
  // output keeps what was written before the call); any other value is ignored.
  virtual int Call(const ExternalCall& call, std::string& result) = 0;
};

}  // namespace talum
