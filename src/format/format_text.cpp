/*
 * Walks UTF-8 byte by byte. Utf8Advance counts characters by skipping continuation bytes.
 * Utf8UpperCaseInPlace decodes each well-formed sequence, maps it with ICU's u_toupper, and writes
 * it back only when the result encodes to the same number of bytes, so the buffer never grows or
 * shrinks.
 */
#include "format/format_text.h"

#include <unicode/uchar.h>

namespace talum {
namespace {

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length of the sequence a lead byte opens; 0 for a byte that cannot lead.
int SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  // Bytes 0x80 to 0xC1 and 0xF5 to 0xFF cannot lead: they are continuations, overlong two-byte
  // leads, or leads past U+10FFFF.
  return 0;
}

int EncodedLength(UChar32 cp) { return cp < 0x80 ? 1 : cp < 0x800 ? 2 : cp < 0x10000 ? 3 : 4; }

void Encode(UChar32 cp, unsigned char* out, int length) {
  if (length == 1) {
    out[0] = static_cast<unsigned char>(cp);
    return;
  }
  for (int i = length - 1; i > 0; --i) {
    out[i] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
    cp >>= 6;
  }
  static constexpr unsigned char kLeadMarks[] = {0, 0, 0xC0, 0xE0, 0xF0};
  // The lead takes its length mark plus the bits left after six per continuation: for U+00C9 in
  // two bytes, the continuation is 0x89 and the lead is 0xC0 | 0x03 = 0xC3.
  out[0] = static_cast<unsigned char>(kLeadMarks[length] | cp);
}

}  // namespace

size_t Utf8Advance(std::string_view text, size_t characters) {
  size_t i = 0;
  while (i < text.size() && characters > 0) {
    // The first byte always starts a character, even a stray continuation, so malformed text still
    // advances.
    ++i;
    while (i < text.size() && IsContinuation(static_cast<unsigned char>(text[i]))) ++i;
    --characters;
  }
  return i;
}

void Utf8UpperCaseInPlace(char* text, size_t length) {
  auto* bytes = reinterpret_cast<unsigned char*>(text);
  size_t i = 0;
  while (i < length) {
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      if (lead >= 'a' && lead <= 'z') bytes[i] = static_cast<unsigned char>(lead - 32);
      ++i;
      continue;
    }
    const int n = SequenceLength(lead);
    // A byte that cannot lead, or a sequence cut off by the end, is passed over one byte at a
    // time.
    if (n == 0 || i + n > length) {
      ++i;
      continue;
    }
    // Keeps the lead's payload bits: 0xFF >> (n + 1) leaves 5 bits for n = 2, 4 for 3 and 3 for 4.
    UChar32 cp = lead & (0xFF >> (n + 1));
    bool valid = true;
    for (int k = 1; k < n; ++k) {
      if (!IsContinuation(bytes[i + k])) valid = false;
      cp = (cp << 6) | (bytes[i + k] & 0x3F);
    }
    if (valid) {
      const UChar32 upper = u_toupper(cp);
      if (upper != cp && EncodedLength(upper) == n) Encode(upper, bytes + i, n);
    }
    // After a bad continuation, only the lead is skipped, so the next byte is tried as a new
    // start.
    i += valid ? n : 1;
  }
}

}  // namespace talum
