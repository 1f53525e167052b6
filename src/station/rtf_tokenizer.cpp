/*
 * Scans the RTF one token at a time; pos_ is the only state and moves past each token. Next skips
 * source line breaks, returns braces and text runs itself, and hands everything after a backslash
 * to ControlToken. ControlToken reads control words with their parameters, control symbols and hex
 * bytes.
 */
#include "station/rtf_tokenizer.h"

namespace talum {
namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

RtfToken RtfTokenizer::Next() {
  // Line breaks of the source mean nothing in RTF.
  while (pos_ < rtf_.size() && (rtf_[pos_] == '\r' || rtf_[pos_] == '\n')) ++pos_;
  // A default token is kEnd.
  if (pos_ >= rtf_.size()) return {};
  const char c = rtf_[pos_];
  if (c == '{') {
    ++pos_;
    return {RtfTokenKind::kGroupOpen, {}, false, 0};
  }
  if (c == '}') {
    ++pos_;
    return {RtfTokenKind::kGroupClose, {}, false, 0};
  }
  if (c == '\\') return ControlToken();
  const size_t start = pos_;
  while (pos_ < rtf_.size()) {
    const char t = rtf_[pos_];
    if (t == '{' || t == '}' || t == '\\' || t == '\r' || t == '\n') break;
    ++pos_;
  }
  // A text run stops at braces, backslashes and line breaks, so it never holds a control.
  return {RtfTokenKind::kText, rtf_.substr(start, pos_ - start), false, 0};
}

RtfToken RtfTokenizer::ControlToken() {
  ++pos_;  // the backslash
  // A lone backslash at the end gives kEnd.
  if (pos_ >= rtf_.size()) return {};
  const char c = rtf_[pos_];
  if (!IsLetter(c)) {
    // "\'" needs two hex digits; without them it is a control symbol "'".
    if (c == '\'' && pos_ + 2 < rtf_.size() && HexValue(rtf_[pos_ + 1]) >= 0 &&
        HexValue(rtf_[pos_ + 2]) >= 0) {
      // text keeps all four characters; for "\'e9" the parameter is 14 * 16 + 9 = 233.
      RtfToken token{RtfTokenKind::kHexByte, rtf_.substr(pos_ - 1, 4), true,
                     HexValue(rtf_[pos_ + 1]) * 16 + HexValue(rtf_[pos_ + 2])};
      pos_ += 3;
      return token;
    }
    return {RtfTokenKind::kControlSymbol, rtf_.substr(pos_++, 1), false, 0};
  }
  const size_t start = pos_;
  while (pos_ < rtf_.size() && IsLetter(rtf_[pos_])) ++pos_;
  RtfToken token{RtfTokenKind::kControlWord, rtf_.substr(start, pos_ - start), false, 0};
  // The whole word has already been passed, so its surplus letters are not read as text.
  if (token.text.size() > kMaxWordLength) token.text = token.text.substr(0, kMaxWordLength);
  bool negative = false;
  // A '-' belongs to the word only when a digit follows.
  if (pos_ + 1 < rtf_.size() && rtf_[pos_] == '-' && IsDigit(rtf_[pos_ + 1])) {
    negative = true;
    ++pos_;
  }
  if (pos_ < rtf_.size() && IsDigit(rtf_[pos_])) {
    token.has_parameter = true;
    int64_t value = 0;
    while (pos_ < rtf_.size() && IsDigit(rtf_[pos_])) {
      // Digits past the cap are still consumed but no longer added, so the value stays within
      // int64.
      if (value <= kMaxParameter) value = value * 10 + (rtf_[pos_] - '0');
      ++pos_;
    }
    if (value > kMaxParameter) value = kMaxParameter;
    token.parameter = static_cast<int32_t>(negative ? -value : value);
  }
  // One blank after a control word belongs to it.
  if (pos_ < rtf_.size() && rtf_[pos_] == ' ') ++pos_;
  if (token.text == "bin" && token.parameter > 0) {
    const size_t skip = static_cast<size_t>(token.parameter);
    // "\bin" skips N bytes, or runs to the end when fewer remain.
    pos_ = skip >= rtf_.size() - pos_ ? rtf_.size() : pos_ + skip;
  }
  return token;
}

}  // namespace talum
