#pragma once
// Walks the lines of a text separated by CR LF, a lone LF or a lone CR, as views
// into the text; a final line break adds no empty line. Looks for the break bytes
// 16 at a time near the line start and hands long lines to memchr, so both many
// short lines and a few long ones cost little. The two break bytes can be others
// (bytes 31 and 30 for the one-line form). AnyBreakCursor takes both pairs at
// once, as a stored record line is read.

#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace talum {

// kBothPairs: CR, LF, 31 and 30 all break, and a CR or 31 followed by a LF or 30
// is one break (31 30 and CR LF, and the mixed pairs, which decode to CR LF). A
// template parameter, so that the one-pair cursor pays nothing for it.
template <bool kBothPairs>
class BasicLineCursor {
 public:
  explicit BasicLineCursor(std::string_view text, char cr = '\r', char lf = '\n')
    requires(!kBothPairs)
      : text_(text), cr_(cr), lf_(lf) {}
  explicit BasicLineCursor(std::string_view text)
    requires(kBothPairs)
      : text_(text), cr_('\r'), lf_('\n') {}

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
    pos_ = end + ((IsCr(text_[end]) && end + 1 < text_.size() && IsLf(text_[end + 1])) ? 2 : 1);
    return true;
  }

  // Offset of the first byte not yet returned.
  size_t Offset() const { return pos_; }

 private:
  static constexpr size_t kNearBytes = 128;
  static constexpr char kCr2 = '\x1F';
  static constexpr char kLf2 = '\x1E';

  bool IsCr(char c) const { return c == cr_ || (kBothPairs && c == kCr2); }
  bool IsLf(char c) const { return c == lf_ || (kBothPairs && c == kLf2); }

  // Offset of the first break byte from pos_, or npos.
  size_t FindBreak() const {
    const char* const data = text_.data();
    const size_t size = text_.size();
    size_t i = pos_;
    // With both pairs memchr cannot help: the vector search goes on to the end.
    const size_t near_end = !kBothPairs && size - i > kNearBytes ? i + kNearBytes : size;
#if defined(__SSE2__)
    const __m128i cr = _mm_set1_epi8(cr_);
    const __m128i lf = _mm_set1_epi8(lf_);
    for (; i + 16 <= near_end; i += 16) {
      const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
      __m128i found = _mm_or_si128(_mm_cmpeq_epi8(chunk, cr), _mm_cmpeq_epi8(chunk, lf));
      if constexpr (kBothPairs) {
        found = _mm_or_si128(found, _mm_or_si128(_mm_cmpeq_epi8(chunk, _mm_set1_epi8(kCr2)),
                                                 _mm_cmpeq_epi8(chunk, _mm_set1_epi8(kLf2))));
      }
      const int mask = _mm_movemask_epi8(found);
      if (mask != 0) return i + static_cast<size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
    }
#endif
    for (; i < near_end; ++i) {
      if (IsCr(data[i]) || IsLf(data[i])) return i;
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

using LineCursor = BasicLineCursor<false>;
using AnyBreakCursor = BasicLineCursor<true>;

}  // namespace talum
