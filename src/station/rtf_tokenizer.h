#pragma once
// Splits RTF text into its tokens: group braces, control words with their optional
// numeric parameter, control symbols, "\'xx" bytes and runs of plain text. The
// tokenizer only scans; what a token means is the reader's business (rtf_reader.h).

#include <cstdint>
#include <string_view>

namespace talum {

enum class RtfTokenKind {
  kEnd,           // no more input
  kGroupOpen,     // "{"
  kGroupClose,    // "}"
  kControlWord,   // "\" letters, optional parameter; `text` is the letters
  kControlSymbol, // "\" and one other character; `text` is that character
  kHexByte,       // "\'xx"; `parameter` is the byte
  kText,          // plain bytes, line breaks of the source left out; `text` is the run
};

struct RtfToken {
  RtfTokenKind kind = RtfTokenKind::kEnd;
  std::string_view text;
  bool has_parameter = false;
  int32_t parameter = 0;
};

class RtfTokenizer {
 public:
  // Control words longer than this are read whole but cut to this many letters.
  static constexpr size_t kMaxWordLength = 32;
  // Parameters are clamped to this magnitude.
  static constexpr int32_t kMaxParameter = 1'000'000'000;

  explicit RtfTokenizer(std::string_view rtf) : rtf_(rtf) {}

  // The next token. After "\binN" the N bytes of binary data that follow are
  // passed over. A "\" at the very end of the text ends it.
  RtfToken Next();

 private:
  RtfToken ControlToken();

  std::string_view rtf_;
  size_t pos_ = 0;
};

}  // namespace talum
