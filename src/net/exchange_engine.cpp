/*
 * Drives every request to the server and its retries. BuildRequestHeader advances the sequence
 * number and records the command letter. Exchange stores the body and loops over Attempt, which
 * picks the transport, frames the packet, runs it and checks the answer against the client id and
 * sequence number. An attempt that asks for a retry sends the body again under a new sequence
 * number; data errors retry silently while retries_left_ lasts, and a lost connection or spent
 * retries first ask the user. The result views are cleared at the start of each attempt.
 */
#include "net/exchange_engine.h"

#include <chrono>
#include <random>

#include "net/answer_check.h"
#include "net/protocol.h"
#include "net/request_framing.h"
#include "records/record.h"

namespace talum {
namespace {

constexpr std::string_view kRetryQuestionTail = " Следует повторить обращение к серверу";
constexpr std::string_view kDataErrorMessage = "Произошла ошибка при получении данных от сервера (-1112).";
constexpr std::string_view kConnectionLostMessage = "Связь с сервером ТАЛУМ64 прервана.";

}  // namespace

int ExchangeEngine::DrawClientIdentifier() {
  // The seed XORs the clock's tick count with a random_device draw, so it does not rest on the
  // clock alone.
  std::mt19937 generator(static_cast<unsigned>(
      std::chrono::system_clock::now().time_since_epoch().count() ^ std::random_device{}()));
  return std::uniform_int_distribution<int>(0, 999999)(generator);
}

ExchangeEngine::ExchangeEngine(Transport& blocking, Prompt& prompt, int client_id)
    : blocking_(blocking), prompt_(prompt), client_id_(std::to_string(client_id)) {}

void ExchangeEngine::SetGateway(bool on, std::string_view path) {
  gateway_ = on;
  // An empty path keeps the path already set, which at start is the member's default.
  if (!path.empty()) gateway_path_ = path;
}

void ExchangeEngine::SetServer(std::string_view host, std::string_view port,
                               std::string_view workstation) {
  host_ = host;
  port_ = port;
  workstation_ = workstation;
}

void ExchangeEngine::SetCredentials(std::string_view user, std::string_view password) {
  user_ = user;
  password_ = password;
}

Transport& ExchangeEngine::ActiveTransport() const {
  // The event-loop transport is used only when one is set and blocking mode is off; otherwise the
  // blocking one is used.
  return (blocking_mode_ || event_loop_ == nullptr) ? blocking_ : *event_loop_;
}

// The event-loop transport also frames for the gateway when the port is "80";
// answers are unwrapped only in gateway mode.
bool ExchangeEngine::UsesGatewayFraming(TransportKind kind) const {
  return gateway_ || (kind == TransportKind::kEventLoop && port_ == "80");
}

std::string ExchangeEngine::BuildRequestHeader(char command) {
  // The number rises before each header, so the first header after ResetSequence carries 1.
  ++sequence_;
  sequence_text_ = std::to_string(sequence_);
  command_ = command;
  // Resetting to 1 makes the first abort click of this request send "0".
  abort_clicks_ = 1;
  return RequestHeaderText({workstation_, client_id_, sequence_text_, password_, user_}, command);
}

std::string ExchangeEngine::AbortMessageText() const {
  return AbortMessage({workstation_, client_id_, sequence_text_, password_, user_}, command_,
                      abort_clicks_);
}

// Starting from 1, the first two clicks raise the count to 2 and 3 and return false; the third
// sees 3 > 2, resets to 1 and returns true.
bool ExchangeEngine::CountAbortClick() {
  if (abort_clicks_ > 2) {
    abort_clicks_ = 1;
    return true;
  }
  ++abort_clicks_;
  return false;
}

int ExchangeEngine::Exchange(std::string body, AnswerList& answer, bool fill_answer) {
  body_ = std::move(body);
  if (observer_) observer_->ExchangeStarted();
  for (;;) {
    // Cleared on each pass, so only the attempt just made can ask for another.
    retry_wanted_ = false;
    const int status = Attempt(answer, fill_answer);
    if (status != kExchangeFailed) return status;
    // Transport failures without loss, an overflowed answer and exceptions end here without a
    // retry.
    if (!retry_wanted_) return kExchangeFailed;

    std::string_view message;
    // With retries_left_ at 5, five data errors retry unasked; the sixth asks the user and refills
    // the count to 5.
    if (data_error_) {
      data_error_ = false;
      if (retries_left_ > 0) {
        --retries_left_;
      } else {
        message = kDataErrorMessage;
        retries_left_ = kSilentRetries;
      }
    } else {
      // A lost connection always asks before retrying.
      message = kConnectionLostMessage;
    }
    if (!message.empty()) {
      std::string question(message);
      question += kRetryQuestionTail;
      if (!prompt_.AskYesNo(kAttentionCaption, question, PromptIcon::kQuestion)) {
        // Clearing the host and setting the flag tells the rest of the program to stop using the
        // server.
        host_.clear();
        termination_requested_ = true;
        if (observer_) observer_->TerminationRequested();
        return kExchangeFailed;
      }
    }
    ++sequence_;
    sequence_text_ = std::to_string(sequence_);
    body_ = RetryRequestBody(body_, sequence_text_);
  }
}

// One attempt. On failure the caller's list holds the failure code for an answer
// that is not ours (-1112 from the blocking transport, -2222 from the event-loop
// one) and for a wrong length in the blocking transport; nothing otherwise.
int ExchangeEngine::Attempt(AnswerList& answer, bool fill_answer) {
  // Any exception becomes a failure with no retry.
  try {
    Transport& transport = ActiveTransport();
    const TransportKind kind = transport.Kind();
    if (observer_) observer_->AttemptStarted();
    // The old views are cleared before the transport refills received_.
    results_ = {};
    first_result_ = {};
    binary_ = {};
    // The buffer gets gateway_, not the framing choice, so an event-loop request to port 80 is
    // framed for the gateway but its answer is read plain.
    received_.Reset(gateway_);
    const std::string packet =
        UsesGatewayFraming(kind)
            ? FrameGatewayPacket({gateway_path_, host_, port_}, command_, body_)
            : FramePlainPacket(command_, body_);

    // kFailed ends without a retry; kLost asks Exchange for one.
    switch (transport.Run({host_, port_, packet}, received_)) {
      case AttemptEnd::kFailed:
        answer.clear();
        return kExchangeFailed;
      case AttemptEnd::kLost:
        answer.clear();
        retry_wanted_ = true;
        return kExchangeFailed;
      case AttemptEnd::kAnswered:
        break;
    }

    if (received_.Overflowed()) {
      // Longer than any answer may be: fails as an answer that failed its checks,
      // without a retry, which would only bring the same again.
      answer.assign({{std::to_string(kCodeAnswerFailedChecks), 0}});
      return kExchangeFailed;
    }
    // The answer must carry this client's id and the current sequence number.
    const CheckedAnswer checked =
        CheckAnswer(received_.View(), {client_id_, sequence_text_, gateway_});
    if (checked.verdict == AnswerVerdict::kAccepted) {
      results_ = checked.results;
      first_result_ = checked.first_result;
      binary_ = checked.binary;
      if (fill_answer) SplitLinesInto(results_, answer);
      return kExchangeOk;
    }
    // Any verdict other than acceptance counts as a data error and is retried.
    answer.clear();
    retry_wanted_ = true;
    data_error_ = true;
    const bool blocking = kind == TransportKind::kBlocking;
    // The blocking transport reports -1112 for every rejected answer; the event-loop one reports
    // -2222 only for an answer that is not ours, and leaves the list empty otherwise.
    if (checked.verdict == AnswerVerdict::kNotOurs) {
      answer.assign({{std::to_string(blocking ? kCodeAnswerFailedChecks : kCodeAnswerNotOurs), 0}});
    } else if (blocking) {
      answer.assign({{std::to_string(kCodeAnswerFailedChecks), 0}});
    }
    return kExchangeFailed;
  } catch (...) {
    answer.clear();
    retry_wanted_ = false;
    return kExchangeFailed;
  }
}

}  // namespace talum
