#pragma once
// What the commands of `talum` share: the command-line reading, the connection
// options, the registered connection and the reporting of failures.

#include <chrono>
#include <initializer_list>
#include <map>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_command.h"
#include "net/blocking_transport.h"
#include "net/exchange_engine.h"
#include "net/prompt.h"
#include "net/protocol.h"
#include "records/answer_list.h"

namespace talum {

struct ConnectionOptions {
  std::string host = "127.0.0.1";
  std::string port = std::to_string(kDefaultPort);
  std::string user;
  std::string password;
  bool gateway = false;
  std::string cgi;  // the gateway path; empty for the default
  std::string arm = "R";
  std::string timeout = "60";  // seconds an exchange may take, retries included
};

// Usage text of the connection options, for --help.
extern const char* const kConnectionUsage;

struct CommandLine {
  ConnectionOptions connection;
  bool connection_given = false;  // some connection option was on the line
  std::vector<std::string> positional;
  std::map<std::string, std::string, std::less<>> values;  // options with a value, by name
  std::set<std::string, std::less<>> flags;                // options without one
  bool help = false;
};

// Reads the arguments after the command name: the connection options, the
// command's own `value_options` ("--format", "-e") and `flag_options` ("--back"),
// --help, and positional arguments ("-" is one; after "--" every argument is).
// Returns an empty text, or the complaint: an unknown option, a missing value, an
// option given twice, an --arm that is not one character.
std::string ParseCommandLine(std::span<const std::string> args,
                             std::initializer_list<std::string_view> value_options,
                             std::initializer_list<std::string_view> flag_options, CommandLine& out);

// Prints "talum COMMAND: complaint (talum COMMAND --help)" and returns kExitUsage.
int UsageError(CliStreams streams, std::string_view command, std::string_view complaint);

// An option's value as a number of at least `minimum` (`fallback` when the option
// is absent); false, with the complaint in `complaint`, when it is not one.
bool OptionNumber(const CommandLine& line, std::string_view name, int fallback, int minimum,
                  int& value, std::string& complaint);

// The --format option as the server is to read it ("" when absent): "@name" for
// a format file of the database, "!" and a text in UTF-8; a text typed without
// either mark is UTF-8 too, while the server reads an unmarked text in the
// single-byte code page of its format files, so it gets the "!".
std::string ServerFormatOption(const CommandLine& line);

// Questions of the engine on the terminal: asked when standard input is one,
// answered No otherwise (a script must not hang on a question).
class TerminalPrompt : public Prompt {
 public:
  explicit TerminalPrompt(CliStreams streams) : streams_(streams) {}
  bool AskYesNo(std::string_view caption, std::string_view text, PromptIcon icon) override;
  void Tell(std::string_view caption, std::string_view text, PromptIcon icon) override;

 private:
  CliStreams streams_;
};

// A registered connection for one command: Open registers, the destructor
// unregisters. Every exchange, its retries included, ends by the --timeout
// deadline; an answer beyond the client's size limit fails it (-1112).
class ClientConnection : private ExchangeObserver {
 public:
  ClientConnection(const ConnectionOptions& options, std::string_view command, CliStreams streams);
  ~ClientConnection();
  ClientConnection(const ClientConnection&) = delete;
  ClientConnection& operator=(const ClientConnection&) = delete;

  // Registers; kExitOk, or the exit status after printing the reason.
  int Open();
  ExchangeEngine& Engine() { return engine_; }
  // The workstation profile the registration answered (INI text in the code
  // page); empty before Open.
  const std::string& ProfileText() const { return profile_; }
  Prompt& prompt() { return prompt_; }

  // The exit status of a command's result and answer: kExitOk when the exchange
  // succeeded and line 0 is not negative; otherwise one line on standard error.
  int Check(int result, const AnswerList& answer);
  // One line on standard error: "talum COMMAND: message".
  void Report(std::string_view message) const;

 private:
  // Each exchange gets the whole --timeout from its start.
  void ExchangeStarted() override;

  ConnectionOptions options_;
  std::string command_;
  CliStreams streams_;
  TerminalPrompt prompt_;
  BlockingTransport transport_;
  ExchangeEngine engine_;
  bool registered_ = false;
  std::string profile_;
  std::chrono::seconds timeout_;
};

}  // namespace talum
