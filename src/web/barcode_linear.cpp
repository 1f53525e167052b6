// The width-ratio symbologies: the three 2 of 5 codes, Code 39, Codabar, MSI and
// PostNet. Their elements are narrow or wide (w1 or w2), so they are written here
// directly as element codes rather than in module notation.
#include <array>

#include "web/barcode.h"
#include "web/barcode_symbologies.h"

namespace talum {
namespace {

// Element codes written here: '5' and '6' are narrow and wide bars, '0' and '1' narrow and wide
// spaces. EncodeTwoOfFiveMatrix also writes '7', and EncodePostNet writes 'A', a short bar.
constexpr char kNarrowBar = '5';
constexpr char kWideBar = '6';
constexpr char kNarrowSpace = '0';
constexpr char kWideSpace = '1';

char Bar(bool wide) { return wide ? kWideBar : kNarrowBar; }
char Space(bool wide) { return wide ? kWideSpace : kNarrowSpace; }

// 2 of 5: the five elements of each digit, "1" wide (weights 1, 2, 4, 7, parity).
constexpr std::array<const char*, 10> kTwoOfFive = {
    "00110", "10001", "01001", "11000", "00101", "10100", "01100", "00011", "10010", "01010"};

// The precondition is that digit is '0' to '9'; the digit-only encoders below index the table
// directly with it.
const char* TwoOfFive(char digit) { return kTwoOfFive[digit - '0']; }

// Code 39: nine elements per character, bar and space alternating from a bar,
// "1" wide. The position in kCode39Set is the character's value for the check.
constexpr std::string_view kCode39Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
// Indexed by a character's position in kCode39Set, so both must keep the same order; the row
// comments name the characters each row encodes.
constexpr std::array<const char*, 43> kCode39 = {
    "000110100", "100100001", "001100001", "101100000", "000110001",  // 0-4
    "100110000", "001110000", "000100101", "100100100", "001100100",  // 5-9
    "100001001", "001001001", "101001000", "000011001", "100011000",  // A-E
    "001011000", "000001101", "100001100", "001001100", "000011100",  // F-J
    "100000011", "001000011", "101000010", "000010011", "100010010",  // K-O
    "001010010", "000000111", "100000110", "001000110", "000010110",  // P-T
    "110000001", "011000001", "111000000", "010010001", "110010000",  // U-Y
    "011010000", "010000101", "110000100", "011000100",               // Z - . blank
    "010101000", "010100010", "010001010", "000101010",               // $ / + %
};
constexpr const char* kCode39StartStop = "010010100";  // "*"

// Even positions are bars and odd positions spaces, so every pattern starts with a bar, and a '1'
// makes that element wide. Example: "010" gives narrow bar, wide space, narrow bar, which is
// "515".
void AppendWideNarrow(std::string& out, const char* pattern) {
  for (int i = 0; pattern[i] != '\0'; ++i) {
    const bool wide = pattern[i] == '1';
    out += i % 2 == 0 ? Bar(wide) : Space(wide);
  }
}

// Codabar: seven elements per character, bar and space alternating from a bar.
constexpr std::string_view kCodabarSet = "0123456789-$:/.+";
constexpr std::array<const char*, 16> kCodabar = {
    "0000011", "0000110", "0001001", "1100000", "0010010", "1000010", "0100001", "0100100",
    "0110000", "1001000", "0001100", "0011000", "1000101", "1010001", "1010100", "0010101"};
constexpr const char* kCodabarStartA = "0011010";
constexpr const char* kCodabarStopB = "0101001";

// PostNet: the five bars of each digit, "1" a full bar (weights 7, 4, 2, 1, 0).
constexpr std::array<const char*, 10> kPostNet = {
    "11000", "00011", "00101", "00110", "01001", "01010", "01100", "10001", "10010", "10100"};

}  // namespace

// Example: "1234" from the right gives 4 doubled to 8, then 3, then 2 doubled to 4, then 1, for a
// sum of 16; 16 % 10 is 6, and 10 - 6 gives '4'. The final % 10 turns a remainder of 0 into '0'
// instead of 10.
char MsiCheckDigit(std::string_view digits) {
  int sum = 0;
  bool doubled = true;  // the rightmost digit is doubled
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    int value = *it - '0';
    if (doubled) {
      value *= 2;
      if (value > 9) value -= 9;  // the sum of the product's digits
    }
    sum = (sum + value) % 10;
    doubled = !doubled;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

// The first digit of each pair sets the widths of five bars and the second the widths of the five
// spaces between them, written bar, space in turn. The loop condition drops an unpaired last
// digit. The start "5050" is narrow bar, space, bar, space, and the stop "605" is wide bar, narrow
// space, narrow bar.
std::string EncodeTwoOfFiveInterleaved(std::string_view digits) {
  std::string out = "5050";
  for (size_t i = 0; i + 1 < digits.size(); i += 2) {
    const char* bars = TwoOfFive(digits[i]);
    const char* spaces = TwoOfFive(digits[i + 1]);
    for (int k = 0; k < 5; ++k) {
      out += Bar(bars[k] == '1');
      out += Space(spaces[k] == '1');
    }
  }
  out += "605";
  return out;
}

// Only the bars carry the digit here: each of the five pattern elements becomes a narrow or wide
// bar followed by a narrow space.
std::string EncodeTwoOfFiveIndustrial(std::string_view digits) {
  std::string out = "606050";
  for (char digit : digits) {
    for (const char* p = TwoOfFive(digit); *p != '\0'; ++p) {
      out += Bar(*p == '1');
      out += kNarrowSpace;
    }
  }
  out += "605060";
  return out;
}

// Each digit's five elements alternate from a bar, so a digit is three bars and two spaces,
// followed by a narrow separating space.
std::string EncodeTwoOfFiveMatrix(std::string_view digits) {
  std::string out = "705050";
  for (char digit : digits) {
    AppendWideNarrow(out, TwoOfFive(digit));
    out += kNarrowSpace;
  }
  out += "70505";
  return out;
}

// Digits, capitals, the blank, '-', '.' and every byte from 128 up pass through unchanged.
// EncodeCode39 later skips those high bytes because they are not in kCode39Set. All other
// characters become two-character pairs. Example: 'a' (97) gives "+A".
std::string Code39FullAscii(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char ch : text) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (c >= 128 || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || c == ' ' || c == '-' ||
        c == '.') {
      out += ch;
    } else if (c == 0) {
      out += "%U";
    } else if (c <= 26) {
      out += '$';
      out += static_cast<char>('A' + c - 1);
    } else if (c <= 31) {
      out += '%';
      out += static_cast<char>('A' + c - 27);
    } else if (c <= ',') {  // ! " # $ % & ' ( ) * + ,
      // '!' (33) gives "/A" and ',' (44) gives "/L"; '-' and '.' never get here because they pass
      // through unchanged.
      out += '/';
      out += static_cast<char>('A' + c - '!');
    } else if (c == '/') {
      out += "/O";
    } else if (c == ':') {
      out += "/Z";
    } else if (c <= '?') {  // ; < = > ?
      out += '%';
      out += static_cast<char>('F' + c - ';');
    } else if (c == '@') {
      out += "%V";
    } else if (c <= '_') {  // [ \ ] ^ _
      out += '%';
      out += static_cast<char>('K' + c - '[');
    } else if (c == '`') {
      out += "%W";
    } else if (c <= 'z') {
      out += '+';
      out += static_cast<char>(c - 'a' + 'A');
    } else {  // { | } ~ DEL
      out += '%';
      out += static_cast<char>('P' + c - '{');
    }
  }
  return out;
}

// The start and the stop both use the '*' pattern. Every encoded character, the check included, is
// followed by a narrow inter-character space; the stop is not. Skipped characters add nothing to
// the sum. Example: "AB" sums 10 + 11 = 21, so the check is kCode39[21], the pattern of 'L'.
std::string EncodeCode39(std::string_view text, bool check_character) {
  std::string out;
  AppendWideNarrow(out, kCode39StartStop);
  out += kNarrowSpace;
  int sum = 0;
  for (char c : text) {
    const size_t value = kCode39Set.find(c);
    if (value == std::string_view::npos) continue;
    sum = (sum + static_cast<int>(value)) % 43;
    AppendWideNarrow(out, kCode39[value]);
    out += kNarrowSpace;
  }
  if (check_character) {
    AppendWideNarrow(out, kCode39[sum]);
    out += kNarrowSpace;
  }
  AppendWideNarrow(out, kCode39StartStop);
  return out;
}

// The start is always "A" and the stop always "B", whatever the text holds. The first character
// outside kCodabarSet throws, so no element string is returned for such a text.
std::string EncodeCodabar(std::string_view text) {
  std::string out;
  AppendWideNarrow(out, kCodabarStartA);
  out += kNarrowSpace;
  for (char c : text) {
    const size_t value = kCodabarSet.find(c);
    if (value == std::string_view::npos) {
      throw EBarcodeError(std::string(TFBarcode::kClassName) + ":Codabar bad Data <" +
                          std::string(text) + ">");
    }
    AppendWideNarrow(out, kCodabar[value]);
    out += kNarrowSpace;
  }
  AppendWideNarrow(out, kCodabarStopB);
  return out;
}

// Each digit is written as four bits from the most significant: a 1 bit is a wide bar and a narrow
// space ("60"), and a 0 bit is a narrow bar and a wide space ("51"). Example: 5 (0101) gives
// "51605160". The check digit follows the data as one more digit, before the stop "515".
std::string EncodeMsi(std::string_view digits) {
  std::string out = "60";
  const auto append_digit = [&out](char digit) {
    const int value = digit - '0';
    for (int bit = 3; bit >= 0; --bit) out += (value >> bit) & 1 ? "60" : "51";
  };
  for (char digit : digits) append_digit(digit);
  append_digit(MsiCheckDigit(digits));
  out += "515";
  return out;
}

// Full bars are '5' and short bars 'A', each followed by a wide space, with a full bar at each
// end. Example: digit 1 ("00011") gives "A1A1A15151".
std::string EncodePostNet(std::string_view digits) {
  std::string out = "51";
  for (char digit : digits) {
    for (const char* p = kPostNet[digit - '0']; *p != '\0'; ++p) {
      out += *p == '1' ? '5' : 'A';
      out += kWideSpace;
    }
  }
  out += '5';
  return out;
}

}  // namespace talum
