#include "cli/cli_connection.h"

#include <unistd.h>

#include <iostream>

#include "cli/cli_net_commands.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "net/session.h"
#include "records/numbers.h"

namespace talum {

const char* const kConnectionUsage =
    "connection options:\n"
    "  --host HOST       server address (127.0.0.1)\n"
    "  --port PORT       server port (6666)\n"
    "  --user NAME       user name to register with\n"
    "  --password TEXT   password\n"
    "  --gateway         reach the server through its HTTP gateway\n"
    "  --cgi PATH        gateway path (/cgi-bin/wwwtalum.exe)\n"
    "  --arm CODE        workstation code (R)\n";

std::string ParseCommandLine(int argc, char** argv, const std::vector<std::string>& value_options,
                             const std::vector<std::string>& flag_options, CommandLine& out) {
  ConnectionOptions& c = out.connection;
  const std::map<std::string, std::string*> connection_values{
      {"--host", &c.host}, {"--port", &c.port},   {"--user", &c.user},
      {"--password", &c.password}, {"--cgi", &c.cgi}, {"--arm", &c.arm}};
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto is = [&](const std::vector<std::string>& names) {
      for (const std::string& name : names) {
        if (name == arg) return true;
      }
      return false;
    };
    if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--gateway") {
      c.gateway = true;
    } else if (is(flag_options)) {
      out.flags.insert(arg);
    } else if (connection_values.contains(arg) || is(value_options)) {
      if (i + 1 >= argc) return arg + " needs a value";
      const std::string value = argv[++i];
      if (const auto it = connection_values.find(arg); it != connection_values.end()) {
        *it->second = value;
      } else {
        out.values[arg] = value;
      }
    } else if (arg.starts_with("--")) {
      return "unknown option " + arg;
    } else {
      out.positional.push_back(arg);
    }
  }
  if (c.arm.size() != 1) return "--arm takes one character";
  return {};
}

bool OptionNumber(const CommandLine& line, const std::string& name, int fallback, int& value,
                  std::string_view command) {
  const auto it = line.values.find(name);
  if (it == line.values.end()) {
    value = fallback;
    return true;
  }
  const auto number = ParseInt(it->second);
  if (!number) {
    std::cerr << "talum " << command << ": " << name << " takes a number, not \"" << it->second
              << "\"\n";
    return false;
  }
  value = *number;
  return true;
}

bool TerminalPrompt::AskYesNo(std::string_view, std::string_view text, PromptIcon) {
  std::cerr << text;
  if (!::isatty(STDIN_FILENO)) {
    std::cerr << " [no]\n";
    return false;
  }
  std::cerr << " [y/N] " << std::flush;
  std::string reply;
  std::getline(std::cin, reply);
  return !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y');
}

void TerminalPrompt::Tell(std::string_view, std::string_view text, PromptIcon) {
  std::cerr << text << '\n';
}

ClientConnection::ClientConnection(const ConnectionOptions& options, std::string_view command)
    : options_(options), command_(command), engine_(transport_, prompt_) {
  engine_.SetBlockingMode(true);
  engine_.SetGateway(options.gateway, options.cgi);
}

ClientConnection::~ClientConnection() {
  if (registered_) {
    AnswerList ignored;
    UnregisterClient(engine_, options_.user, ignored);
  }
}

void ClientConnection::Report(std::string_view message) const {
  std::cerr << "talum " << command_ << ": " << message << '\n';
}

int ClientConnection::Open() {
  if (options_.user.empty()) {
    Report("--user is needed to register with the server");
    return kExitUsage;
  }
  const LoginOutcome outcome =
      LogIn(engine_, options_.host, options_.port, options_.arm, options_.user, options_.password);
  switch (outcome.step) {
    case LoginStep::kRegistered:
      registered_ = true;
      return kExitOk;
    case LoginStep::kFailed:
      if (outcome.message != 0) break;
      Report("no exchange with the server at " + options_.host + ":" + options_.port);
      return kExitConnection;
    case LoginStep::kStayOpen:
    case LoginStep::kIgnored:
      break;
  }
  Report("the server refused the registration (code " + std::to_string(outcome.return_code) + ")");
  return kExitServerError;
}

int ClientConnection::Check(int result, const AnswerList& answer) {
  if (result != kExchangeOk) {
    std::string message = "the exchange with the server failed";
    if (!answer.empty()) message += " (" + answer[0].text + ")";
    Report(message);
    return kExitConnection;
  }
  if (!answer.empty() && StrToIntDef(answer[0].text, 0) < 0) {
    Report("the server answered " + answer[0].text);
    return kExitServerError;
  }
  return kExitOk;
}

}  // namespace talum
