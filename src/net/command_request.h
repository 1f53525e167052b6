#pragma once
// The frame every command function shares: the busy check, the request body
// with its parameter lines, and the busy state stored when the command ends.

#include <string>
#include <string_view>

#include "net/exchange_engine.h"
#include "net/protocol.h"

namespace talum {

// A request body: the header, then parameter lines separated by line feeds.
class CommandRequest {
 public:
  CommandRequest(ExchangeEngine& engine, char command) : body_(engine.BuildRequestHeader(command)) {}

  // Adds a parameter line; CR and LF inside it are sent as blanks.
  CommandRequest& Line(std::string_view text);
  CommandRequest& Line(int number) { return Line(std::to_string(number)); }
  // A line feed after the last parameter line.
  CommandRequest& EndLine() {
    body_ += '\n';
    return *this;
  }
  std::string Take() { return std::move(body_); }

 private:
  std::string body_;
  bool first_ = true;
};

// Runs `work` as a command: 7 at once when another command is in progress (unless
// `check_busy` is off, for registration); otherwise busy during `work`, whose
// result (2 also for an exception) becomes the busy state.
template <typename Work>
int RunCommand(ExchangeEngine& engine, Work&& work, bool check_busy = true) {
  if (check_busy && engine.BusyState() == kBusy) return kBusy;
  engine.SetBusyState(kBusy);
  engine.ResetRetries();
  int result = kExchangeFailed;
  try {
    result = work();
  } catch (...) {
    result = kExchangeFailed;
  }
  engine.SetBusyState(result == kExchangeOk ? kExchangeOk : kExchangeFailed);
  return result;
}

}  // namespace talum
