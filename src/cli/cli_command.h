#pragma once
// The commands of the `talum` program. Each takes its arguments (after the
// command name) and the three standard streams, and returns the exit status:
// 0 done, 1 the work found errors, 2 bad arguments or unreadable input, and
// codes of its own that its --help explains.

#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

namespace talum {

struct CliStreams {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
};

using CliCommand = int (*)(std::span<const std::string> args, CliStreams streams);

constexpr int kExitOk = 0;
constexpr int kExitErrors = 1;
constexpr int kExitUsage = 2;

// `talum <command> ...`, `talum --help`.
int RunTalum(std::span<const std::string> args, CliStreams streams);

// `talum format ...` (format_command.cpp).
int RunFormatCommand(std::span<const std::string> args, CliStreams streams);

// `talum export ...` (export_command.cpp).
int RunExportCommand(std::span<const std::string> args, CliStreams streams);

}  // namespace talum
