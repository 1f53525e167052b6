// EAN-8, EAN-13, UPC-A, UPC-E and the UPC/EAN add-ons. Every digit is seven
// modules in one of three codings: L (odd parity) and G (even parity) begin with a
// space, R (right half) begins with a bar; G is R reversed.
#include <array>

#include "web/barcode.h"
#include "web/barcode_symbologies.h"

namespace talum {
namespace {

// Module widths of the L coding, space first; R has the same widths bar first.
constexpr std::array<const char*, 10> kLWidths = {"3211", "2221", "2122", "1411", "1132",
                                                  "1231", "1114", "1312", "1213", "3112"};

constexpr const char* kGuard = "505";
constexpr const char* kCentre = "05050";
constexpr const char* kUpcEEnd = "050505";

// EAN-13: the first digit chooses the parities of the next six ("L" or "G").
constexpr std::array<const char*, 10> kEan13Parity = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                                      "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};
// UPC-E, number system 0, by the check digit; system 1 uses the inverse.
constexpr std::array<const char*, 10> kUpcEParity = {"GGGLLL", "GGLGLL", "GGLLGL", "GGLLLG", "GLGGLL",
                                                     "GLLGGL", "GLLLGG", "GLGLGL", "GLGLLG", "GLLGLG"};
// Five-digit add-on, by its check value.
constexpr std::array<const char*, 10> kSupp5Parity = {"GGLLL", "GLGLL", "GLLGL", "GLLLG", "LGGLL",
                                                      "LLGGL", "LLLGG", "LGLGL", "LGLLG", "LLGLG"};

// Appends one digit in coding 'L', 'G' or 'R'.
void AppendDigit(std::string& out, char digit, char coding) {
  const char* widths = kLWidths[digit - '0'];
  for (int i = 0; i < 4; ++i) {
    const char w = coding == 'G' ? widths[3 - i] : widths[i];
    const bool bar = (coding == 'R') == (i % 2 == 0);
    out += static_cast<char>(bar ? w + 4 : w - 1);
  }
}

[[noreturn]] void InvalidLength(const char* symbology) {
  throw EBarcodeError(std::string("Invalid Text len (") + symbology + ")");
}

// The text made `length` digits long: padded with leading zeros, and with
// `check_digit` its last digit (a digit of its own, or the place the padding
// leaves for it) replaced by the computed check digit.
std::string FullDigits(std::string_view digits, size_t length, bool check_digit,
                       const char* symbology) {
  if (digits.size() > length) InvalidLength(symbology);
  std::string full(length - digits.size(), '0');
  full += digits;
  if (check_digit) {
    if (digits.size() < length) full = full.substr(1) + '0';
    full.back() = Modulo10CheckDigit(std::string_view(full).substr(0, length - 1));
  }
  return full;
}

// Guard, left half, centre, right half in R, guard.
std::string TwoHalves(std::string_view full, std::string_view left_parities) {
  const size_t half = left_parities.size();
  std::string out = kGuard;
  for (size_t i = 0; i < half; ++i) AppendDigit(out, full[full.size() - 2 * half + i], left_parities[i]);
  out += kCentre;
  for (size_t i = full.size() - half; i < full.size(); ++i) AppendDigit(out, full[i], 'R');
  out += kGuard;
  return out;
}

// The eleven digits of the UPC-A number a UPC-E symbol stands for.
std::string UpcEToUpcA(int number_system, std::string_view six) {
  std::string a(1, static_cast<char>('0' + number_system));
  const char last = six[5];
  if (last <= '2') {
    a += six.substr(0, 2);
    a += last;
    a += "0000";
    a += six.substr(2, 3);
  } else if (last == '3') {
    a += six.substr(0, 3);
    a += "00000";
    a += six.substr(3, 2);
  } else if (last == '4') {
    a += six.substr(0, 4);
    a += "00000";
    a += six[4];
  } else {
    a += six.substr(0, 5);
    a += "0000";
    a += last;
  }
  return a;
}

}  // namespace

char Modulo10CheckDigit(std::string_view digits) {
  int sum = 0;
  int weight = 3;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it < '0' || *it > '9') continue;
    sum = (sum + (*it - '0') * weight) % 10;
    weight = 4 - weight;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

int SupplementCheckValue(std::string_view digits) {
  int sum = 0;
  for (size_t i = 0; i < digits.size(); ++i) sum = (sum + (digits[i] - '0') * (i % 2 == 0 ? 3 : 9)) % 10;
  return sum;
}

std::string EncodeEan8(std::string_view digits, bool check_digit) {
  return TwoHalves(FullDigits(digits, 8, check_digit, "EAN8"), "LLLL");
}

std::string EncodeEan13(std::string_view digits, bool check_digit) {
  const std::string full = FullDigits(digits, 13, check_digit, "EAN13");
  return TwoHalves(full, kEan13Parity[full[0] - '0']);
}

std::string EncodeUpcA(std::string_view digits, bool check_digit) {
  return TwoHalves(FullDigits(digits, 12, check_digit, "UPC-A"), "LLLLLL");
}

std::string EncodeUpcE(std::string_view digits, int number_system) {
  const std::string full = FullDigits(digits, 7, false, "UPC-E");
  const std::string_view six = std::string_view(full).substr(0, 6);
  const char check = Modulo10CheckDigit(UpcEToUpcA(number_system, six));
  const char* parities = kUpcEParity[check - '0'];
  std::string out = kGuard;
  for (int i = 0; i < 6; ++i) {
    const bool g = (parities[i] == 'G') == (number_system == 0);
    AppendDigit(out, six[i], g ? 'G' : 'L');
  }
  out += kUpcEEnd;
  return out;
}

std::string EncodeUpcSupplement(std::string_view digits, int length) {
  const std::string full = FullDigits(digits, static_cast<size_t>(length), false,
                                      length == 2 ? "Supp2" : "Supp5");
  std::string parities;
  if (length == 2) {
    const int value = ((full[0] - '0') * 10 + (full[1] - '0')) % 4;
    parities = value == 0 ? "LL" : value == 1 ? "LG" : value == 2 ? "GL" : "GG";
  } else {
    parities = kSupp5Parity[SupplementCheckValue(full)];
  }
  std::string out = "506";
  for (size_t i = 0; i < full.size(); ++i) {
    if (i > 0) out += "05";
    AppendDigit(out, full[i], parities[i]);
  }
  return out;
}

}  // namespace talum
