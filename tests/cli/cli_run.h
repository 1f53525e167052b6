#pragma once
// Runs the talum program in the test's process, with its streams in strings.

#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_command.h"

namespace talum::testing {

struct CliResult {
  int status;
  std::string out;
  std::string err;
};

inline CliResult RunCli(const std::vector<std::string>& args, const std::string& input = {}) {
  std::istringstream in(input);
  std::ostringstream out, err;
  const int status = RunTalum(args, {in, out, err});
  return {status, out.str(), err.str()};
}

}  // namespace talum::testing
