#pragma once
// A scripted server on 127.0.0.1 (ephemeral port) for the server-link tests. Each
// accepted connection takes the next scripted step: the server reads one whole
// request (plain or gateway framing), records its bytes, sends the step's reply and
// closes (or, for a step that keeps the connection, waits for the client to close
// first). Every wait is bounded, so a faulty client cannot hang a test.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/prompt.h"

namespace talum::testing {

class ScriptServer {
 public:
  using Reply = std::function<std::string(const std::string& request)>;

  ScriptServer();
  ~ScriptServer();

  std::string Port() const { return std::to_string(port_); }
  // The next connection gets this reply; `keep_open` leaves closing to the client.
  void Add(Reply reply, bool keep_open = false);
  // The next connection gets this reply one byte at a time, `pause` apart, until
  // all is sent or the client closes; ClientClosedFirst then tells which.
  void AddSlow(Reply reply, std::chrono::milliseconds pause);
  void AddFixed(std::string bytes) {
    Add([bytes = std::move(bytes)](const std::string&) { return bytes; });
  }

  // Requests received so far, one per connection.
  std::vector<std::string> Requests() const;
  // Per connection kept open: whether the client closed it before the server gave
  // up. Waits (bounded) until `count` such connections have ended.
  std::vector<bool> ClientClosedFirst(size_t count) const;

 private:
  struct Step {
    Reply reply;
    bool keep_open;
    std::chrono::milliseconds pause{0};  // between bytes; 0 sends at once
  };
  void Serve();
  void Handle(int fd);

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  mutable std::condition_variable closed_;
  std::vector<Step> steps_;
  size_t next_step_ = 0;
  std::vector<std::string> requests_;
  std::vector<bool> client_closed_first_;
  std::thread thread_;
};

// What a scripted answer holds.
struct AnswerSpec {
  std::vector<std::string> results;  // result lines (answer lines 10 on)
  bool with_length = true;           // line 3 holds the length
  int length_delta = 0;              // added to the true length
  std::string client_id;             // "" echoes the request's
  std::string sequence;              // "" echoes the request's
  bool has_binary = false;
  std::string binary;
};

// The answer to a request as a well-behaved server sends it: lines ended by CR LF,
// line 3 the length (with line 3 counted as empty, plus the binary part and its marker).
std::string MakeAnswer(const std::string& request, const AnswerSpec& spec);
// A gateway answer: HTTP status and headers, the start marker, the answer, the end marker.
std::string WrapForGateway(const std::string& answer);
// Reply that answers every request with these result lines.
ScriptServer::Reply Answer(AnswerSpec spec);
ScriptServer::Reply AnswerLines(std::vector<std::string> results);

// The request body lines (header lines 0-8, then parameters) of a recorded request.
std::vector<std::string> RequestLines(const std::string& request);
// The parameter lines (request lines 9 on).
std::vector<std::string> RequestParameters(const std::string& request);

// Answers questions from a script (No when the script runs out) and records them.
class ScriptedPrompt : public Prompt {
 public:
  std::vector<bool> answers;
  std::vector<std::string> questions;
  std::vector<std::string> notices;

  bool AskYesNo(std::string_view caption, std::string_view text, PromptIcon icon) override;
  void Tell(std::string_view caption, std::string_view text, PromptIcon icon) override;
};

// A port on which nothing listens.
std::string ClosedPort();

}  // namespace talum::testing
