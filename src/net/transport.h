#pragma once
// One attempt of an exchange on the wire: open a connection for this request
// only, send the packet, gather the answer until the server closes the
// connection or the answer buffer reports the answer complete. Framing,
// validation and retries are not the transport's: it moves bytes.

#include <string_view>

#include "net/answer_buffer.h"

namespace talum {

// The blocking transport holds the caller until the answer is in; the event-loop
// transport keeps the interface running while it waits. Their answers to a
// failed check differ (see ExchangeEngine).
enum class TransportKind { kBlocking, kEventLoop };

enum class AttemptEnd {
  kAnswered,  // the connection was closed after the answer (possibly empty)
  kFailed,    // no connection, a send or read error, a timeout: no retry is offered
  kLost,      // the user stopped the wait: the connection-lost question follows
};

struct TransportRequest {
  std::string_view host;
  std::string_view port;  // as configured, text
  std::string_view packet;
};

class Transport {
 public:
  virtual ~Transport() = default;
  virtual TransportKind Kind() const = 0;
  // Fills `answer` (already reset by the caller).
  virtual AttemptEnd Run(const TransportRequest& request, AnswerBuffer& answer) = 0;
};

}  // namespace talum
