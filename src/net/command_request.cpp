/*
 * Appends a parameter line, a line feed before every line but the first, and turns CR and LF
 * inside it into blanks.
 */
#include "net/command_request.h"

namespace talum {

CommandRequest& CommandRequest::Line(std::string_view text) {
  if (!first_) body_ += '\n';
  first_ = false;
  const size_t start = body_.size();
  body_ += text;
  for (size_t i = start; i < body_.size(); ++i) {
    if (body_[i] == '\r' || body_[i] == '\n') body_[i] = ' ';
  }
  return *this;
}

}  // namespace talum
