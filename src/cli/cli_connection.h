#pragma once
// What every server command of `talum` shares: the connection options, the
// command-line reading, the registered connection and the reporting of failures.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "net/blocking_transport.h"
#include "net/exchange_engine.h"
#include "net/prompt.h"
#include "net/protocol.h"

namespace talum {

struct ConnectionOptions {
  std::string host = "127.0.0.1";
  std::string port = std::to_string(kDefaultPort);
  std::string user;
  std::string password;
  bool gateway = false;
  std::string cgi;  // the gateway path; empty for the default
  std::string arm = "R";
};

// Usage text of the connection options, for --help.
extern const char* const kConnectionUsage;

struct CommandLine {
  ConnectionOptions connection;
  std::vector<std::string> positional;
  std::map<std::string, std::string> values;  // options with a value, by name
  std::set<std::string> flags;                // options without one
  bool help = false;
};

// Reads argv[1..]: the connection options, the command's own `value_options`
// ("--format") and `flag_options` ("--back"), and positional arguments. Returns
// an empty text, or the error to report.
std::string ParseCommandLine(int argc, char** argv, const std::vector<std::string>& value_options,
                             const std::vector<std::string>& flag_options, CommandLine& out);

// An option's value as a number; false (and an error printed) when it is not one.
bool OptionNumber(const CommandLine& line, const std::string& name, int fallback, int& value,
                  std::string_view command);

// Questions of the engine on the terminal: asked when standard input is a
// terminal, answered No otherwise (a script must not hang on a question).
class TerminalPrompt : public Prompt {
 public:
  bool AskYesNo(std::string_view caption, std::string_view text, PromptIcon icon) override;
  void Tell(std::string_view caption, std::string_view text, PromptIcon icon) override;
};

// A registered connection for one command: Open registers, the destructor
// unregisters.
class ClientConnection {
 public:
  ClientConnection(const ConnectionOptions& options, std::string_view command);
  ~ClientConnection();
  ClientConnection(const ClientConnection&) = delete;
  ClientConnection& operator=(const ClientConnection&) = delete;

  // Registers; kExitOk, or the exit status after printing the reason.
  int Open();
  ExchangeEngine& Engine() { return engine_; }

  // The exit status of a command's result and answer: kExitOk when the exchange
  // succeeded and line 0 is not negative; otherwise one line on standard error.
  int Check(int result, const AnswerList& answer);
  // One line on standard error: "talum COMMAND: message".
  void Report(std::string_view message) const;

 private:
  ConnectionOptions options_;
  std::string command_;
  TerminalPrompt prompt_;
  BlockingTransport transport_;
  ExchangeEngine engine_;
  bool registered_ = false;
};

}  // namespace talum
