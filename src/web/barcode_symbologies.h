#pragma once
// The encoders behind TFBarcode: each turns a text into the element string of its
// symbology (codes "0"-"3" spaces, "5"-"8" bars, "A"-"D" short bars; see
// barcode.h). Bar patterns are those of the published standards. Digit-only
// encoders expect a text of digits (TFBarcode checks that first); all of them
// throw EBarcodeError for a text they cannot encode.

#include <string>
#include <string_view>

namespace talum {

// Module widths in the standards' notation, alternating bar and space from a bar
// ("211214"), appended as element codes: bar digits + 4, space digits - 1.
void AppendModulePattern(std::string& elements, std::string_view pattern);

// The modulo 10 check digit of EAN, UPC and the EAN-128 option: weights 3 and 1
// alternately from the rightmost digit (weight 3), then 10 minus the sum modulo 10,
// or 0 when that remainder is 0.
char Modulo10CheckDigit(std::string_view digits);

// The published MSI modulo 10 check digit (Luhn): from the rightmost digit every
// other digit is doubled and the digits of the products summed with the remaining
// digits; 10 minus the total modulo 10, or 0.
char MsiCheckDigit(std::string_view digits);

// The add-on check digit of a five-digit supplement: 3 x (digits 1, 3, 5) +
// 9 x (digits 2, 4), modulo 10.
int SupplementCheckValue(std::string_view digits);

// 2 of 5, types 0 to 2. Interleaved encodes digit pairs: TFBarcode gives an odd
// count a leading "0" first, so that no digit is lost.
std::string EncodeTwoOfFiveInterleaved(std::string_view digits);
std::string EncodeTwoOfFiveIndustrial(std::string_view digits);
std::string EncodeTwoOfFiveMatrix(std::string_view digits);

// Code 39: characters outside its 43-character set are left out; with
// `check_character` the modulo 43 character goes before the stop. The extended form
// first replaces every character below 128 by its full-ASCII pair.
std::string EncodeCode39(std::string_view text, bool check_character);
std::string Code39FullAscii(std::string_view text);

// Code 128 with start code A, B or C (`code_set` 'A', 'B', 'C'), the FNC1 symbol
// after the start with `fnc1` (EAN-128). A and B encode a character outside their
// code set as the blank; C pads the digits to an even count with a leading "0".
std::string EncodeCode128(char code_set, std::string_view text, bool fnc1);

// Code 93 and its full-ASCII form, with the check characters C and K. A character
// outside the set throws "TFBarcode:Code93 bad Data <text>".
std::string EncodeCode93(std::string_view text, bool extended);

// MSI with its check digit, and PostNet (no check digit).
std::string EncodeMsi(std::string_view digits);
std::string EncodePostNet(std::string_view digits);

// Codabar between the start "A" and the stop "B"; a character outside the set
// (digits and "-$:/.+") throws "TFBarcode:Codabar bad Data <text>".
std::string EncodeCodabar(std::string_view text);

// EAN and UPC. `check_digit`: compute the check digit instead of encoding the
// text's last digit as it stands. Texts longer than the symbol throw
// "Invalid Text len (EAN8)" and the like.
std::string EncodeEan8(std::string_view digits, bool check_digit);
std::string EncodeEan13(std::string_view digits, bool check_digit);
std::string EncodeUpcA(std::string_view digits, bool check_digit);
// UPC-E of number system 0 or 1: the text padded to seven digits, the first six
// encoded, the seventh the place of the check digit, which is always computed
// from the number system and the six digits expanded to UPC-A.
std::string EncodeUpcE(std::string_view digits, int number_system);
// The two- and five-digit add-ons (`length` 2 or 5); shorter texts are padded.
std::string EncodeUpcSupplement(std::string_view digits, int length);

}  // namespace talum
