#pragma once
// Walks the lines of a text separated by CR LF, a lone LF or a lone CR, as views
// into the text; a final line break adds no empty line. Looks for both break bytes
// 16 at a time near the line start and hands long lines to memchr, so both many
// short lines and a few long ones cost little. The two break bytes can be others
// (bytes 31 and 30 for the one-line form).

#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talum {

class LineCursor {
 public:
  explicit LineCursor(std::string_view text, char cr = '\r', char lf = '\n')
      : text_(text), cr_(cr), lf_(lf) {}

  // The next line into `line`; false when the text is used up.
  bool Next(std::string_view& line) {
    if (pos_ >= text_.size()) return false;
    const size_t end = FindBreak();
    if (end == std::string_view::npos) {
      line = text_.substr(pos_);
      pos_ = text_.size();
      return true;
    }
    line = text_.substr(pos_, end - pos_);
    pos_ = end + ((text_[end] == cr_ && end + 1 < text_.size() && text_[end + 1] == lf_) ? 2 : 1);
    return true;
  }

  // Offset of the first byte not yet returned.
  size_t Offset() const { return pos_; }

 private:
  static constexpr size_t kNearBytes = 128;

  // Offset of the first break byte from pos_, or npos.
  size_t FindBreak() const {
    const char* const data = text_.data();
    const size_t size = text_.size();
    size_t i = pos_;
    const size_t near_end = size - i > kNearBytes ? i + kNearBytes : size;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(cr_);
    const __m128i lf = _mm_set1_epi8(lf_);
    for (; i + 16 <= near_end; i += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      const int mask = _mm_movemask_epi8(
          _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf)));
      if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < near_end; ++i) {
      if (data[i] == cr_ || data[i] == lf_) return i;
    }
    if (i == size) return std::string_view::npos;
    // A long line: the first of either byte, each found by memchr.
    const void* at_cr = std::memchr(data + i, cr_, size - i);
    const size_t limit = at_cr ? static_cast<const char*>(at_cr) - data : size;
    const void* at_lf = std::memchr(data + i, lf_, limit - i);
    if (at_lf) return static_cast<const char*>(at_lf) - data;
    return at_cr ? limit : std::string_view::npos;
  }

  std::string_view text_;
  char cr_;
  char lf_;
  size_t pos_ = 0;
};

}  // namespace talum
