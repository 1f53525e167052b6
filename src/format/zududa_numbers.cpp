// Keys on numbers: check digits (C), random numbers (R), the counter (S), Roman
// numerals (+9R, +9X), the next identifier (+C), integer quotients (+3T) and
// byte sums (+B).

#include <charconv>
#include <cmath>

#include "format/format_errors.h"
#include "format/zududa_keys.h"
#include "records/code_page.h"
#include "records/numbers.h"

namespace talum {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

constexpr int kMaxRoman = 3999;
constexpr int kMaxCounterRoman = 15;
constexpr int kMaxRandomDigits = 18;
constexpr size_t kMaxIdentifierDigits = 18;

std::string ToRoman(int value) {
  static constexpr std::pair<int, const char*> kParts[] = {{1000, "M"}, {900, "CM"}, {500, "D"}, {400, "CD"},
                                                           {100, "C"},  {90, "XC"},  {50, "L"},  {40, "XL"},
                                                           {10, "X"},   {9, "IX"},   {5, "V"},   {4, "IV"},
                                                           {1, "I"}};
  std::string roman;
  for (const auto& [amount, letters] : kParts) {
    for (; value >= amount; value -= amount) roman += letters;
  }
  return roman;
}

// ISBN-13 and EAN-13: hyphens dropped, exactly 13 digits, the usual weights 1 and 3.
bool Ean13Correct(std::string_view text) {
  std::string digits;
  for (char c : text) {
    if (c != '-') digits += c;
  }
  if (digits.size() != 13) return false;
  int odd = 0;
  int even = 0;
  for (size_t i = 0; i < 13; ++i) {
    if (!IsDigit(digits[i])) return false;
    if (i < 12) (i % 2 == 0 ? odd : even) += digits[i] - '0';
  }
  return digits[12] - '0' == (10 - (3 * even + odd) % 10) % 10;
}

// ISBN-10 (weights from 10) and ISSN (from 8): hyphens skipped, "X" counts 10,
// any other character spoils the sum; correct when the sum is a non-zero
// multiple of 11.
bool Modulo11Correct(std::string_view text) {
  int weight = text.size() >= 10 ? 10 : 8;
  int sum = 0;
  for (char c : text) {
    if (weight < 1) break;
    if (c == '-') continue;
    if (IsDigit(c)) {
      sum += (c - '0') * weight;
    } else if (c == 'X') {
      sum += 10 * weight;
    } else {
      return false;
    }
    --weight;
  }
  return sum != 0 && sum % 11 == 0;
}

// A decimal number with '-' and '.' allowed, blanks around it.
std::optional<double> ReadDecimal(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  if (text.empty() || text.find_first_not_of("0123456789-.") != std::string_view::npos) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A run of at most kMaxIdentifierDigits digits as a number.
std::optional<int64_t> ReadDigits(std::string_view digits) {
  if (digits.empty() || digits.size() > kMaxIdentifierDigits) return std::nullopt;
  int64_t value = 0;
  for (char c : digits) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

// "C" an ISBN or ISSN: "0" when its check digit is correct, else "1".
int CheckDigit(KeyCall& k) {
  const bool ean = k.arg.size() >= 13 && k.arg.substr(0, 2) == "97";
  k.result += (ean ? Ean13Correct(k.arg) : Modulo11Correct(k.arg)) ? '0' : '1';
  return 0;
}

// "R" n: a random number below the n-digit number of nines, n digits with
// leading zeros (n 6 when not given).
int RandomNumber(KeyCall& k) {
  int digits = 6;
  if (!k.arg.empty()) {
    const std::optional<int32_t> n = ParseInt(k.arg);
    if (!n || *n < 1 || *n > kMaxRandomDigits) return 0;
    digits = *n;
  }
  uint64_t nines = 0;
  for (int i = 0; i < digits; ++i) nines = nines * 10 + 9;
  std::string text = std::to_string(std::uniform_int_distribution<uint64_t>(0, nines - 1)(k.state.random));
  k.result += std::string(static_cast<size_t>(digits) - text.size(), '0') + text;
  return 0;
}

// "S" digits, then commands: the digits are added to the counter (the single
// digit 0 resets it); then each "0" resets, another digit adds its value, "A"
// gives the counter, "X" the counter as a Roman numeral from I to XV. The last
// text given is the result.
int Counter(KeyCall& k) {
  std::string arg(k.arg);
  for (char& c : arg) c = k.tables().Upper(c);
  size_t digits = 0;
  while (digits < arg.size() && IsDigit(arg[digits])) ++digits;
  if (digits == 0) return 0;
  const std::string_view leading = std::string_view(arg).substr(0, digits);
  if (leading == "0") {
    k.state.counter = 0;
  } else {
    const std::optional<int32_t> number = ParseInt(leading);
    if (!number) return kErrorBadNumber;
    k.state.counter += *number;
  }
  std::string text;
  for (char c : std::string_view(arg).substr(digits)) {
    if (c == '0') {
      k.state.counter = 0;
    } else if (IsDigit(c)) {
      k.state.counter += c - '0';
    } else if (c == 'A') {
      text = std::to_string(k.state.counter);
    } else if (c == 'X' && k.state.counter >= 1 && k.state.counter <= kMaxCounterRoman) {
      text = ToRoman(static_cast<int>(k.state.counter));
    }
  }
  k.result += text;
  return 0;
}

// "+9R" a Roman numeral: its value, or -1 when it is not a valid numeral (the
// numerals of 1 to 3999 as usually written, in either letter case).
int RomanValue(KeyCall& k) {
  const std::string numeral = Utf8UpperCase(k.arg);
  static constexpr std::string_view kLetters = "IVXLCDM";
  static constexpr int kValues[] = {1, 5, 10, 50, 100, 500, 1000};
  int value = 0;
  for (size_t i = 0; i < numeral.size(); ++i) {
    const size_t letter = kLetters.find(numeral[i]);
    if (letter == std::string_view::npos || value > kMaxRoman) {
      value = -1;
      break;
    }
    const size_t next = i + 1 < numeral.size() ? kLetters.find(numeral[i + 1]) : std::string_view::npos;
    value += next != std::string_view::npos && kValues[next] > kValues[letter] ? -kValues[letter] : kValues[letter];
  }
  if (value < 1 || value > kMaxRoman || ToRoman(value) != numeral) value = -1;
  k.result += std::to_string(value);
  return 0;
}

// "+9X" a number from 1 to 3999: its Roman numeral.
int RomanNumeral(KeyCall& k) {
  const std::optional<int32_t> number = ParseInt(k.arg);
  if (number && *number >= 1 && *number <= kMaxRoman) k.result += ToRoman(*number);
  return 0;
}

// "+C" an identifier with its number incremented, without leading zeros: the
// digits after its first '/', '\', '|' or '-' when only digits follow; else the
// digits after a prefix of other characters, or the leading digits before a
// suffix, or the whole number. An identifier without such digits stays.
int NextIdentifier(KeyCall& k) {
  const std::string_view id = k.arg;
  const size_t separator = id.find_first_of("/\\|-");
  size_t start = 0;
  if (separator != std::string_view::npos &&
      ReadDigits(id.substr(separator + 1)).has_value()) {
    start = separator + 1;
  } else {
    while (start < id.size() && !IsDigit(id[start])) ++start;
  }
  size_t end = start;
  while (end < id.size() && IsDigit(id[end])) ++end;
  const std::optional<int64_t> number = ReadDigits(id.substr(start, end - start));
  if (!number) {
    k.result += id;
    return 0;
  }
  k.result += id.substr(0, start);
  k.result += std::to_string(*number + 1);
  k.result += id.substr(end);
  return 0;
}

// "+3T" a "," b: the integer part of a / b; "0" without a comma.
int IntegerQuotient(KeyCall& k) {
  const size_t comma = k.arg.find(',');
  if (comma == std::string_view::npos) {
    k.result += '0';
    return 0;
  }
  const std::optional<double> a = ReadDecimal(k.arg.substr(0, comma));
  const std::optional<double> b = ReadDecimal(k.arg.substr(comma + 1));
  if (!a || !b || *b == 0) return kErrorBadNumber;
  const double quotient = std::trunc(*a / *b);
  if (!(std::fabs(quotient) < 9e18)) return kErrorBadNumber;
  k.result += std::to_string(static_cast<int64_t>(quotient));
  return 0;
}

// "+B" text: the sum of its byte values.
int ByteSum(KeyCall& k) {
  uint64_t sum = 0;
  for (char c : k.arg) sum += static_cast<unsigned char>(c);
  k.result += std::to_string(sum);
  return 0;
}

}  // namespace talum
