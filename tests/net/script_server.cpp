/*
 * Runs a loopback server on a background thread that handles one connection at a time, replays
 * scripted replies in order and records every request, plus helpers that build and take apart
 * protocol messages for tests. Serve accepts a connection; Handle reads until Missing reports the
 * request complete, takes the next step under the mutex, and sends that step's reply in one of
 * three ways: whole, byte by byte with pauses, or whole followed by a wait for the client to
 * close. The steps, the recorded requests and the close outcomes are shared with the test thread
 * through mutex_, and ClientClosedFirst waits on closed_ for the last of these. MakeAnswer echoes
 * fields from the parsed request, and RequestBody strips either framing before SplitLines.
 */
#include "script_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

#include "net/protocol.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum::testing {
namespace {

constexpr int kWaitMs = 5000;

// Binding port 0 lets the kernel choose a free loopback port, which getsockname then reads back
// into `port`; a failed bind or listen throws instead of returning.
int Listen(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  const int one = 1;
  ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      ::listen(fd, 16) != 0) {
    throw std::runtime_error("cannot listen on 127.0.0.1");
  }
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  port = ntohs(address.sin_port);
  return fd;
}

// Gives true only when data or end of stream is ready within `ms`; a timeout or a poll error both
// give false.
bool WaitReadable(int fd, int ms) {
  pollfd p{fd, POLLIN, 0};
  return ::poll(&p, 1, ms) > 0;
}

// Bytes still missing from a request, or 0 when it is complete; -1 while unknown.
long Missing(const std::string& data) {
  // A gateway request is complete once the headers have ended and the body has reached
  // Content-length, and without that header no body is expected. For example, if the headers end
  // at index 100 with a length of 20, 124 bytes are needed, so with 110 received it returns 14.
  if (data.starts_with("POST ")) {
    const size_t end = data.find("\r\n\r\n");
    if (end == std::string::npos) return -1;
    const size_t at = data.find("Content-length: ");
    if (at == std::string::npos || at > end) return 0;
    const long length = std::atol(data.c_str() + at + 16);
    return std::max(0L, static_cast<long>(end + 4 + length) - static_cast<long>(data.size()));
  }
  // A plain request starts with a decimal length line, so "5\nabcde" has lf = 1 and is complete at
  // 1 + 1 + 5 = 7 bytes.
  const size_t lf = data.find('\n');
  if (lf == std::string::npos) return -1;
  const long length = std::atol(data.substr(0, lf).c_str());
  return std::max(0L, static_cast<long>(lf + 1 + length) - static_cast<long>(data.size()));
}

// Gateway content is cut two bytes before the last end marker and loses its first two bytes; a
// plain request loses its length line and the two bytes that follow it.
std::string RequestBody(const std::string& request) {
  if (request.starts_with("POST ")) {
    const size_t end = request.find("\r\n\r\n");
    std::string content = request.substr(end + 4);
    const size_t marker = content.rfind(kGatewayEndMarker);
    if (marker != std::string::npos) content.resize(marker >= 2 ? marker - 2 : 0);
    return content.substr(std::min(content.size(), size_t{2}));  // drop "C\n"
  }
  const size_t lf = request.find('\n');
  return request.substr(std::min(request.size(), lf + 3));  // drop "n\nC\n"
}

}  // namespace

// The listener is bound before the thread starts, so Port() is usable as soon as the constructor
// returns.
ScriptServer::ScriptServer() {
  listener_ = Listen(port_);
  thread_ = std::thread([this] { Serve(); });
}

// Serve checks stop_ only between connections and after each 20 ms poll, so the join can wait for
// a Handle call that is in progress.
ScriptServer::~ScriptServer() {
  stop_ = true;
  thread_.join();
  ::close(listener_);
}

void ScriptServer::Add(Reply reply, bool keep_open) {
  std::lock_guard lock(mutex_);
  steps_.push_back({std::move(reply), keep_open});
}

void ScriptServer::AddSlow(Reply reply, std::chrono::milliseconds pause) {
  std::lock_guard lock(mutex_);
  steps_.push_back({std::move(reply), false, pause});
}

std::vector<std::string> ScriptServer::Requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

// When the bounded wait times out, it returns whatever has been recorded, which may be fewer than
// `count` entries.
std::vector<bool> ScriptServer::ClientClosedFirst(size_t count) const {
  std::unique_lock lock(mutex_);
  closed_.wait_for(lock, std::chrono::milliseconds(2 * kWaitMs),
                   [&] { return client_closed_first_.size() >= count; });
  return client_closed_first_;
}

// Connections are handled strictly one after another, so a second client waits in the listen
// backlog until Handle returns.
void ScriptServer::Serve() {
  while (!stop_) {
    if (!WaitReadable(listener_, 20)) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    Handle(fd);
    ::close(fd);
  }
}

// Reading stops when the request is complete, when the peer closes, or after kWaitMs of silence; a
// partial request is still recorded and still uses up a step.
void ScriptServer::Handle(int fd) {
  std::string request;
  char chunk[65536];
  long missing = -1;
  while (missing != 0 && WaitReadable(fd, kWaitMs)) {
    const ssize_t got = ::recv(fd, chunk, sizeof chunk, 0);
    if (got <= 0) break;
    request.append(chunk, static_cast<size_t>(got));
    missing = Missing(request);
  }
  Step step{nullptr, false};
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    if (next_step_ < steps_.size()) step = steps_[next_step_++];
  }
  // Once the script has run out, the connection is closed without any reply.
  if (!step.reply) return;
  const std::string reply = step.reply(request);
  // After each byte the server waits up to `pause`; a readable socket whose recv returns 0 or less
  // means the client has closed, which stops the sending, while any data the client sends is
  // discarded.
  if (step.pause.count() > 0) {
    bool closed = false;
    for (size_t i = 0; i < reply.size() && !closed; ++i) {
      closed = ::send(fd, &reply[i], 1, MSG_NOSIGNAL) <= 0 ||
               (WaitReadable(fd, static_cast<int>(step.pause.count())) &&
                ::recv(fd, chunk, sizeof chunk, 0) <= 0);
    }
    std::lock_guard lock(mutex_);
    client_closed_first_.push_back(closed);
    closed_.notify_all();
    return;
  }
  std::string_view rest = reply;
  while (!rest.empty()) {
    const ssize_t sent = ::send(fd, rest.data(), rest.size(), MSG_NOSIGNAL);
    if (sent <= 0) return;
    rest.remove_prefix(static_cast<size_t>(sent));
  }
  // A close seen within kWaitMs records true, and a timeout or data from the client records false.
  if (step.keep_open) {
    bool closed = WaitReadable(fd, kWaitMs) && ::recv(fd, chunk, sizeof chunk, 0) <= 0;
    std::lock_guard lock(mutex_);
    client_closed_first_.push_back(closed);
    closed_.notify_all();
  }
}

std::vector<std::string> RequestLines(const std::string& request) {
  std::vector<std::string> lines;
  for (const TaggedLine& line : SplitLines(RequestBody(request))) lines.push_back(line.text);
  return lines;
}

std::vector<std::string> RequestParameters(const std::string& request) {
  std::vector<std::string> lines = RequestLines(request);
  // The min keeps a short request from erasing past its end.
  lines.erase(lines.begin(), lines.begin() + std::min(lines.size(), kRequestHeaderLines));
  return lines;
}

std::string MakeAnswer(const std::string& request, const AnswerSpec& spec) {
  const std::vector<std::string> lines = RequestLines(request);
  const std::string id = !spec.client_id.empty() ? spec.client_id : lines.size() > 2 ? lines[2] : "";
  const std::string seq = !spec.sequence.empty() ? spec.sequence : lines.size() > 3 ? lines[3] : "";
  std::string rest = "\r\n\r\n\r\n\r\n\r\n\r\n";  // lines 4-9
  for (const std::string& result : spec.results) rest += result + "\r\n";
  const std::string head = (lines.size() > 1 ? lines[1] : "?") + "\r\n" + id + "\r\n" + seq + "\r\n";
  // The length counts the head, the CR LF of the length line itself (not its digits), and the
  // rest. For example, with request lines "X", "I", "1" and results {"0"}: 9 + 2 + 15 = 26.
  long length = static_cast<long>(head.size() + 2 + rest.size()) + spec.length_delta;
  if (spec.has_binary) length += static_cast<long>(spec.binary.size() + kBinaryMarker.size());
  std::string answer = head + (spec.with_length ? std::to_string(length) : "") + "\r\n" + rest;
  if (spec.has_binary) answer += std::string(kBinaryMarker) + spec.binary;
  return answer;
}

std::string WrapForGateway(const std::string& answer) {
  return "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nTALUM_START_REQUEST\r\n" + answer +
         std::string(kGatewayEndMarker);
}

ScriptServer::Reply Answer(AnswerSpec spec) {
  return [spec = std::move(spec)](const std::string& request) { return MakeAnswer(request, spec); };
}

ScriptServer::Reply AnswerLines(std::vector<std::string> results) {
  AnswerSpec spec;
  spec.results = std::move(results);
  return Answer(std::move(spec));
}

// Every question is recorded, even after the script has run out and the answer is No.
bool ScriptedPrompt::AskYesNo(std::string_view, std::string_view text, PromptIcon) {
  questions.emplace_back(text);
  if (answers.empty()) return false;
  const bool answer = answers.front();
  answers.erase(answers.begin());
  return answer;
}

void ScriptedPrompt::Tell(std::string_view, std::string_view text, PromptIcon) {
  notices.emplace_back(text);
}

// The port was free a moment ago and nothing listens on it after the close, so a connection there
// is refused.
std::string ClosedPort() {
  int port = 0;
  const int fd = Listen(port);
  ::close(fd);
  return std::to_string(port);
}

}  // namespace talum::testing
