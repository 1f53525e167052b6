#pragma once
// The exchange engine: every request to the server goes through it. It builds
// the request header, frames the packet for the active transport, checks that the
// answer belongs to the request and is complete, hands the result lines to the
// caller, retries failed exchanges (silently for the first data errors, then
// after asking the user) and holds the busy state that keeps a second command
// from starting while one is in flight.

#include <string>
#include <string_view>

#include "net/answer_buffer.h"
#include "net/protocol.h"
#include "net/prompt.h"
#include "net/transport.h"
#include "records/answer_list.h"

namespace talum {

// Settings of the full-text search command R, held for the whole run.
struct FullTextSettings {
  bool morphology = false;
  std::string prefix = "KT=";
  std::string number;  // sent as -1 when it is not a number
  int maximum = 100;   // sent as 100 unless it lies between 1 and 32000
  std::string extra;
};

// Told about the engine's moments that the interface reacts to.
class ExchangeObserver {
 public:
  virtual ~ExchangeObserver() = default;
  // Every exchange, before its first attempt (the command-line client starts its
  // deadline).
  virtual void ExchangeStarted() {}
  // Every attempt, retries included (the workstation restarts its keep-alive timer).
  virtual void AttemptStarted() {}
  // The user declined a retry: the program should end.
  virtual void TerminationRequested() {}
};

class ExchangeEngine {
 public:
  // A random client identifier from 0 to 999 999.
  static int DrawClientIdentifier();

  // Without an event-loop transport every attempt uses `blocking`.
  ExchangeEngine(Transport& blocking, Prompt& prompt, int client_id = DrawClientIdentifier());

  void SetEventLoopTransport(Transport* transport) { event_loop_ = transport; }
  // On: the blocking transport is used (when an event-loop transport is set).
  void SetBlockingMode(bool on) { blocking_mode_ = on; }
  bool BlockingMode() const { return blocking_mode_; }
  // Gateway mode: requests go as HTTP POST to `path`, answers are unwrapped.
  void SetGateway(bool on, std::string_view path);
  void SetObserver(ExchangeObserver* observer) { observer_ = observer; }

  void SetServer(std::string_view host, std::string_view port, std::string_view workstation);
  void SetWorkstation(std::string_view workstation) { workstation_ = workstation; }
  void SetCredentials(std::string_view user, std::string_view password);
  // Registration sends its request with sequence number 1.
  void ResetSequence() { sequence_ = 0; }

  const std::string& Host() const { return host_; }
  bool TerminationRequested() const { return termination_requested_; }

  // The busy state: kBusy while a command runs, else the last command's result.
  int BusyState() const { return busy_; }
  void SetBusyState(int state) { busy_ = state; }
  // Every command starts with five silent retries for data errors.
  void ResetRetries() { retries_left_ = kSilentRetries; }

  // Next sequence number, remembers the command letter, and returns header lines
  // 0-8, each ended by a line feed.
  std::string BuildRequestHeader(char command);
  // Sends the body (header and parameter lines) with retries; 1 or 2. On success
  // `answer` holds the result lines (unless `fill_answer` is off: the caller then
  // reads ResultText); on failure one line with the failure code or nothing (see
  // the .cpp). An answer longer than kMaxAnswerBytes fails with -1112 at once.
  int Exchange(std::string body, AnswerList& answer, bool fill_answer = true);
  // The result lines of the last answer as received, its first result line (a
  // server file travels there), and its binary part; valid until the next
  // exchange.
  std::string_view ResultText() const { return results_; }
  std::string_view FirstResultLine() const { return first_result_; }
  std::string_view BinaryResult() const { return binary_; }

  FullTextSettings& FullText() { return full_text_; }
  const FullTextSettings& FullText() const { return full_text_; }

  // The abort button of the event-loop transport: the message a click sends,
  // and the click count (true on the third click, which ends the wait).
  std::string AbortMessageText() const;
  bool CountAbortClick();

 private:
  Transport& ActiveTransport() const;
  bool UsesGatewayFraming(TransportKind kind) const;
  int Attempt(AnswerList& answer, bool fill_answer);

  Transport& blocking_;
  Transport* event_loop_ = nullptr;
  Prompt& prompt_;
  ExchangeObserver* observer_ = nullptr;

  std::string client_id_;
  int sequence_ = 0;
  std::string sequence_text_;
  std::string workstation_ = "R";
  std::string password_;
  std::string user_;
  std::string host_;
  std::string port_;
  char command_ = 'N';
  std::string body_;

  bool blocking_mode_ = false;
  bool gateway_ = false;
  std::string gateway_path_ = "/cgi-bin/wwwtalum.exe";

  int busy_ = 0;
  bool retry_wanted_ = false;
  bool data_error_ = false;
  int retries_left_ = kSilentRetries;
  int abort_clicks_ = 1;
  bool termination_requested_ = false;

  AnswerBuffer received_;
  std::string_view results_;
  std::string_view first_result_;
  std::string_view binary_;
  FullTextSettings full_text_;
};

}  // namespace talum
