// Code 128 (start codes A, B and C, and the EAN-128 form with FNC1) and Code 93:
// the module-based symbologies, written in the standards' module notation.
#include <array>

#include "web/barcode.h"
#include "web/barcode_symbologies.h"

namespace talum {
namespace {

// Code 128 symbol values 0 to 105, then the stop (value 106, seven elements).
constexpr std::array<const char*, 107> kCode128 = {
    "212222", "222122", "222221", "121223", "121322", "131222", "122213", "122312", "132212",
    "221213", "221312", "231212", "112232", "122132", "122231", "113222", "123122", "123221",
    "223211", "221132", "221231", "213212", "223112", "312131", "311222", "321122", "321221",
    "312212", "322112", "322211", "212123", "212321", "232121", "111323", "131123", "131321",
    "112313", "132113", "132311", "211313", "231113", "231311", "112133", "112331", "132131",
    "113123", "113321", "133121", "313121", "211331", "231131", "213113", "213311", "213131",
    "311123", "311321", "331121", "312113", "312311", "332111", "314111", "221411", "431111",
    "111224", "111422", "121124", "121421", "141122", "141221", "112214", "112412", "122114",
    "122411", "142112", "142211", "241211", "221114", "413111", "241112", "134111", "111242",
    "121142", "121241", "114212", "124112", "124211", "411212", "421112", "421211", "212141",
    "214121", "412121", "111143", "111341", "131141", "114113", "114311", "411113", "411311",
    "113141", "114131", "311141", "411131", "211412", "211214", "211232", "2331112"};

constexpr int kCode128Fnc1 = 102;
constexpr int kCode128StartA = 103;
constexpr int kCode128Stop = 106;

// The value of one character in code set A or B; -1 when the set lacks it.
int Code128Value(char code_set, unsigned char c) {
  if (c >= 32 && c < 96) return c - 32;
  if (code_set == 'A' && c < 32) return c + 64;
  if (code_set == 'B' && c >= 96 && c < 128) return c - 32;
  return -1;
}

// Code 93: the 43 data characters, then the shifts ($), (%), (/), (+) (values 43-46).
constexpr std::string_view kCode93Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
constexpr std::array<const char*, 47> kCode93 = {
    "131112", "111213", "111312", "111411", "121113", "121212", "121311", "111114", "131211",
    "141111", "211113", "211212", "211311", "221112", "221211", "231111", "112113", "112212",
    "112311", "122112", "132111", "111123", "111222", "111321", "121122", "131121", "212112",
    "212211", "211122", "211221", "221121", "222111", "112122", "112221", "122121", "123111",
    "121131", "311112", "311211", "321111", "112131", "113121", "211131", "121221", "312111",
    "311121", "122211"};
constexpr int kCode93ShiftDollar = 43;
constexpr int kCode93ShiftPercent = 44;
constexpr int kCode93ShiftSlash = 45;
constexpr int kCode93ShiftPlus = 46;

[[noreturn]] void Code93BadData(std::string_view text) {
  throw EBarcodeError(std::string(TFBarcode::kClassName) + ":Code93 bad Data <" + std::string(text) +
                      ">");
}

// The symbol values of a Code 93 text; the extended form writes every character
// below 128 as its full-ASCII pair, the first character of a pair being a shift.
std::vector<int> Code93Values(std::string_view text, bool extended) {
  std::vector<int> values;
  if (!extended) {
    for (char c : text) {
      const size_t value = kCode93Set.find(c);
      if (value == std::string_view::npos) Code93BadData(text);
      values.push_back(static_cast<int>(value));
    }
    return values;
  }
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 128) Code93BadData(text);
  }
  const std::string pairs = Code39FullAscii(text);
  bool shift_next = false;
  for (size_t i = 0; i < pairs.size(); ++i) {
    const char c = pairs[i];
    // In the full-ASCII form "$ % / +" never stand alone: each opens a pair.
    if (!shift_next && (c == '$' || c == '%' || c == '/' || c == '+')) {
      values.push_back(c == '$'   ? kCode93ShiftDollar
                       : c == '%' ? kCode93ShiftPercent
                       : c == '/' ? kCode93ShiftSlash
                                  : kCode93ShiftPlus);
      shift_next = true;
      continue;
    }
    shift_next = false;
    values.push_back(static_cast<int>(kCode93Set.find(c)));
  }
  return values;
}

// A Code 93 check character: the values weighted 1, 2, ... from the rightmost,
// the weight returning to 1 after `max_weight`, modulo 47. `first_weight` is the
// weight of the rightmost value.
int Code93Check(const std::vector<int>& values, int first_weight, int max_weight) {
  int sum = 0;
  int weight = first_weight;
  for (auto it = values.rbegin(); it != values.rend(); ++it) {
    sum = (sum + *it * weight) % 47;
    weight = weight == max_weight ? 1 : weight + 1;
  }
  return sum;
}

}  // namespace

void AppendModulePattern(std::string& elements, std::string_view pattern) {
  for (size_t i = 0; i < pattern.size(); ++i) {
    elements += static_cast<char>(i % 2 == 0 ? pattern[i] + 4 : pattern[i] - 1);
  }
}

std::string EncodeCode128(char code_set, std::string_view text, bool fnc1) {
  std::vector<int> values;
  values.push_back(kCode128StartA + (code_set - 'A'));
  if (fnc1) values.push_back(kCode128Fnc1);
  if (code_set == 'C') {
    const std::string digits = text.size() % 2 == 1 ? "0" + std::string(text) : std::string(text);
    for (size_t i = 0; i < digits.size(); i += 2) {
      values.push_back((digits[i] - '0') * 10 + (digits[i + 1] - '0'));
    }
  } else {
    // One symbol per character: a byte that continues a UTF-8 sequence is part of
    // the character before it.
    for (char ch : text) {
      const unsigned char c = static_cast<unsigned char>(ch);
      if ((c & 0xC0) == 0x80) continue;
      const int value = Code128Value(code_set, c);
      values.push_back(value < 0 ? 0 : value);
    }
  }
  int sum = values[0] % 103;
  for (size_t i = 1; i < values.size(); ++i) sum = (sum + values[i] * static_cast<int>(i % 103)) % 103;
  values.push_back(sum);
  values.push_back(kCode128Stop);
  std::string out;
  out.reserve(values.size() * 6 + 1);
  for (int value : values) AppendModulePattern(out, kCode128[value]);
  return out;
}

std::string EncodeCode93(std::string_view text, bool extended) {
  std::vector<int> values = Code93Values(text, extended);
  const int c = Code93Check(values, 1, 20);
  values.push_back(c);
  const int k = Code93Check(values, 1, 15);
  values.push_back(k);
  std::string out;
  out.reserve(values.size() * 6 + 13);
  AppendModulePattern(out, "111141");
  for (int value : values) AppendModulePattern(out, kCode93[value]);
  AppendModulePattern(out, "1111411");
  return out;
}

}  // namespace talum
