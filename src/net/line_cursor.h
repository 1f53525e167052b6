#pragma once
// Walks the lines of a text separated by CR LF, a lone LF or a lone CR, as views
// into the text; a final line break adds no empty line. Finds breaks with memchr,
// so long lines cost little.

#include <cstring>
#include <string_view>

namespace talum {

class LineCursor {
 public:
  explicit LineCursor(std::string_view text) : text_(text) {}

  // The next line into `line`; false when the text is used up.
  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    if (next_cr_ < pos_ || next_cr_ == kUnknown) next_cr_ = Find('\r');
    if (next_lf_ < pos_ || next_lf_ == kUnknown) next_lf_ = Find('\n');
    const size_t end = next_cr_ < next_lf_ ? next_cr_ : next_lf_;
    if (end == std::string_view::npos) {
      line = text_.substr(pos_);
      pos_ = text_.size();
      return true;
    }
    line = text_.substr(pos_, end - pos_);
    pos_ = end + ((text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n') ? 2 : 1);
    return true;
  }

  // Offset of the first byte not yet returned.
  size_t Offset() const { return pos_; }

 private:
  static constexpr size_t kUnknown = std::string_view::npos - 1;

  size_t Find(char c) const {
    const void* at = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
    return at ? static_cast<const char*>(at) - text_.data() : std::string_view::npos;
  }

  std::string_view text_;
  size_t pos_ = 0;
  size_t next_cr_ = kUnknown;
  size_t next_lf_ = kUnknown;
};

}  // namespace talum
