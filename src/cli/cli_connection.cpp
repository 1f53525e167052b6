/*
 * Reads the command lines that the talum commands share and turns their failures into exit
 * statuses. ParseCommandLine fills a CommandLine. A command then builds a ClientConnection from
 * its ConnectionOptions, calls Open to register, makes its exchanges through Engine, and passes
 * each result with its answer to Check. The connection is the engine's observer: at the start of
 * every exchange it moves the transport's deadline. The destructor unregisters only when Open has
 * registered. TerminalPrompt puts the engine's questions and notices on standard error.
 */
#include "cli/cli_connection.h"

#include "cli/server_answers.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "cli/server_answers.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "net/session.h"
#include "records/numbers.h"

namespace talum {

// The host, arm and timeout defaults given here are the values ConnectionOptions starts with, so
// the two must change together.
const char* const kConnectionUsage =
    "connection options:\n"
    "  --host HOST       server address (127.0.0.1)\n"
    "  --port PORT       server port (6666)\n"
    "  --user NAME       user name to register with\n"
    "  --password TEXT   password\n"
    "  --gateway         reach the server through its HTTP gateway\n"
    "  --cgi PATH        gateway path (/cgi-bin/wwwtalum.exe)\n"
    "  --arm CODE        workstation code (R)\n"
    "  --timeout SECONDS the longest one exchange with the server may take,\n"
    "                    its retries included (60)\n";

std::string ParseCommandLine(std::span<const std::string> args,
                             std::initializer_list<std::string_view> value_options,
                             std::initializer_list<std::string_view> flag_options, CommandLine& out) {
  ConnectionOptions& c = out.connection;
  // The pointers lead into out.connection. Connection options are looked up before value_options,
  // so a command that lists "--host" as its own option would still fill the connection.
  const std::map<std::string_view, std::string*> connection_values{
      {"--host", &c.host}, {"--port", &c.port}, {"--user", &c.user},
      {"--password", &c.password}, {"--cgi", &c.cgi}, {"--arm", &c.arm},
      {"--timeout", &c.timeout}};
  auto among = [](const std::string& arg, std::initializer_list<std::string_view> names) {
    return std::find(names.begin(), names.end(), arg) != names.end();
  };
  // Only value options are tracked here. A flag or --gateway given twice is accepted.
  std::set<std::string_view> seen;
  bool options_ended = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Any argument not starting with '-' is positional, and so are "-" and "". An argument such as
    // "-5" counts as an option and gets "unknown option -5".
    if (options_ended || arg == "-" || arg.empty() || arg.front() != '-') {
      out.positional.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      out.help = true;
    } else if (arg == "--gateway") {
      c.gateway = true;
      out.connection_given = true;
    } else if (among(arg, flag_options)) {
      out.flags.insert(arg);
    } else if (const auto connection = connection_values.find(arg);
               connection != connection_values.end() || among(arg, value_options)) {
      // The missing value is reported before the repeat. For example, ["--port"] yields "--port
      // needs a value".
      if (i + 1 >= args.size()) return arg + " needs a value";
      if (!seen.insert(arg).second) return arg + " is given twice";
      // The next argument is taken as the value even when it starts with '-', so "--format -x"
      // sets "-x".
      const std::string& value = args[++i];
      if (connection != connection_values.end()) {
        *connection->second = value;
        out.connection_given = true;
      } else {
        out.values[arg] = value;
      }
    } else {
      // Parsing stops at the first complaint, so a --help that comes after it is never read and
      // the caller shows a usage error instead.
      return "unknown option " + arg;
    }
  }
  // These checks run on the defaults too. "R" passes, while --arm "" or "RR" fails.
  if (c.arm.size() != 1) return "--arm takes one character";
  const auto timeout = ParseInt(c.timeout);
  if (!timeout || *timeout < 1) return "--timeout takes a number of seconds of 1 or more";
  return {};
}

int UsageError(CliStreams streams, std::string_view command, std::string_view complaint) {
  streams.err << "talum " << command << ": " << complaint << " (talum " << command << " --help)\n";
  return kExitUsage;
}

// The fallback is not checked against the minimum; only a given value is. For example, "--count 0"
// with a minimum of 1 is refused.
bool OptionNumber(const CommandLine& line, std::string_view name, int fallback, int minimum,
                  int& value, std::string& complaint) {
  const auto it = line.values.find(name);
  if (it == line.values.end()) {
    value = fallback;
    return true;
  }
  const auto number = ParseInt(it->second);
  if (!number || *number < minimum) {
    complaint = std::string(name) + " takes a number of " + std::to_string(minimum) + " or more, not \"" +
                it->second + "\"";
    return false;
  }
  value = *number;
  return true;
}

std::string ServerFormatOption(const CommandLine& line) {
  const auto given = line.values.find("--format");
  if (given == line.values.end()) return {};
  std::string format = given->second;
  // "v200" becomes "!v200", "@brief" and "!v200" stay as they are, and "" stays empty, which
  // callers treat like an absent option.
  if (!format.empty() && format.front() != '@' && format.front() != '!') format.insert(0, 1, '!');
  return format;
}

bool TerminalPrompt::AskYesNo(std::string_view, std::string_view text, PromptIcon) {
  streams_.err << text;
  // When not interactive, the answer is No, and " [no]" is written so that a log shows what was
  // assumed.
  if (!streams_.interactive) {
    streams_.err << " [no]\n";
    return false;
  }
  streams_.err << " [y/N] " << std::flush;
  std::string reply;
  // At end of input the reply is empty, which counts as No, and only a reply starting with y or Y
  // counts as Yes.
  std::getline(streams_.in, reply);
  return !reply.empty() && (reply[0] == 'y' || reply[0] == 'Y');
}

void TerminalPrompt::Tell(std::string_view, std::string_view text, PromptIcon) {
  streams_.err << text << '\n';
}

ClientConnection::ClientConnection(const ConnectionOptions& options, std::string_view command,
                                   CliStreams streams)
    : options_(options), command_(command), streams_(streams), prompt_(streams), engine_(transport_, prompt_),
      timeout_(ParseInt(options.timeout).value_or(60)) {
  engine_.SetBlockingMode(true);
  engine_.SetGateway(options.gateway, options.cgi);
  // The observer is set before any exchange, so every exchange, the login included, gets a
  // deadline.
  engine_.SetObserver(this);
}

void ClientConnection::ExchangeStarted() {
  // The deadline applies to each exchange, not to the whole command. With --timeout 60, a command
  // making three exchanges can run up to three minutes.
  transport_.SetDeadline(std::chrono::steady_clock::now() + timeout_);
}

ClientConnection::~ClientConnection() {
  if (registered_) {
    AnswerList ignored;
    // The answer is ignored because a failure here can no longer change the exit status.
    UnregisterClient(engine_, options_.user, ignored);
  }
}

void ClientConnection::Report(std::string_view message) const {
  streams_.err << "talum " << command_ << ": " << message << '\n';
}

int ClientConnection::Open() {
  // Checked before any network traffic, so a missing --user costs no connection attempt.
  if (options_.user.empty()) {
    Report("--user is needed to register with the server");
    return kExitUsage;
  }
  const LoginOutcome outcome =
      LogIn(engine_, options_.host, options_.port, options_.arm, options_.user, options_.password);
  switch (outcome.step) {
    case LoginStep::kRegistered:
      registered_ = true;
      profile_ = outcome.profile;
      return kExitOk;
    case LoginStep::kFailed:
      // A kFailed outcome that names a problem goes on to the refusal message; only one without a
      // problem means no exchange took place.
      if (outcome.problem != LoginProblem::kNone) break;
      Report("no exchange with the server at " + options_.host + ":" + options_.port);
      return kExitConnection;
    case LoginStep::kStayOpen:
    case LoginStep::kIgnored:
      break;
  }
  Report("the server refused the registration (" + DescribeReturnCode(std::to_string(outcome.return_code)) + ")");
  return kExitErrors;
}

int ClientConnection::Check(int result, const AnswerList& answer) {
  if (result != kExchangeOk) {
    std::string message = "the exchange with the server failed";
    if (!answer.empty()) message += " (" + answer[0].text + ")";
    Report(message);
    return kExitConnection;
  }
  if (!answer.empty() && StrToIntDef(answer[0].text, 0) < 0) {
    Report("the server answered " + DescribeReturnCode(answer[0].text));
    return kExitErrors;
  }
  return kExitOk;
}

}  // namespace talum
