/*
 * Tests TFBarcode and its helpers, mostly by comparing element strings. In these strings a bar of
 * width n in a published pattern becomes the digit n + 4 and a space becomes n - 1, so '5' is a
 * one-module bar and '0' a one-module space. Elements returns the string for one type, text and
 * checksum setting. Modules joins published patterns into the expected string, so most cases state
 * one encoding as another. Other groups check the check-digit functions, pixel widths, error texts
 * and the drawn picture.
 */
#include "web/barcode.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "web/barcode_symbologies.h"

namespace talum {
namespace {

std::string Elements(uint8_t typ, const std::string& text, bool checksum = false) {
  TFBarcode barcode;
  barcode.SetTyp(typ);
  barcode.SetText(text);
  barcode.SetChecksum(checksum);
  return barcode.ElementString();
}

std::string Modules(std::initializer_list<const char*> patterns) {
  std::string out;
  for (const char* pattern : patterns) AppendModulePattern(out, pattern);
  return out;
}

TEST(BarcodeCheckDigitTest, Modulo10MatchesPublishedNumbers) {
  const struct {
    const char* digits;
    char check;
  } cases[] = {
      {"400638133393", '1'},  // EAN-13 4006381333931
      {"978030640615", '7'},  // ISBN 978-0-306-40615-7
      {"9638507", '4'},       // EAN-8 96385074
      {"03600029145", '2'},   // UPC-A 036000291452
      {"0000000", '0'},       // remainder 0 gives 0, not 10
      {"", '0'},
  };
  // Weights 3 and 1 alternate from the right: for 9638507 this gives 7*3 + 0 + 5*3 + 8 + 3*3 + 6 +
  // 9*3 = 86, and 10 - 6 gives 4.
  for (const auto& c : cases) EXPECT_EQ(Modulo10CheckDigit(c.digits), c.check) << c.digits;
}

TEST(BarcodeCheckDigitTest, MsiUsesThePublishedModulo10) {
  const struct {
    const char* digits;
    char check;
  } cases[] = {{"1234567", '4'}, {"7992739871", '3'}, {"80523", '4'}, {"0", '0'}};
  // From the right, every other digit is doubled and the digits of the result are added: for
  // 80523, the 3, 5 and 8 give 6, 1 and 7, with 2 and 0 the sum is 16, so the check is 4.
  for (const auto& c : cases) EXPECT_EQ(MsiCheckDigit(c.digits), c.check) << c.digits;
}

TEST(BarcodeCheckDigitTest, FiveDigitAddOn) {
  // Odd places weigh 3 and even places 9: 5*3 + 2*9 + 4*3 + 9*9 + 5*3 = 141, and the last digit,
  // 1, is the value.
  EXPECT_EQ(SupplementCheckValue("52495"), 1);  // the published $24.95 example
  EXPECT_EQ(SupplementCheckValue("00005"), 5);
}

TEST(BarcodeModulePatternTest, BarsGainFourAndSpacesLoseOne) {
  // 211214 alternates bar and space: the bars 2, 1, 1 become 6, 5, 5 and the spaces 1, 2, 4 become
  // 0, 1, 3.
  EXPECT_EQ(Modules({"211214"}), "605153");
  EXPECT_EQ(Modules({"2331112"}), "6270506");
}

TEST(BarcodeCode39Test, PictureOf123Is64PixelsWide) {
  TFBarcode barcode;
  barcode.SetTyp(bcCode39);
  barcode.SetText("123");
  // Start, stop and each character take 3 wide elements of 2 pixels and 6 narrow ones of 1, which
  // is 12 pixels, plus a 1-pixel gap after all but the stop: 4 * 13 + 12 = 64.
  EXPECT_EQ(barcode.Width(), 64);
  // Start, three characters, stop: each 3 wide and 6 narrow elements, all but the
  // stop followed by a narrow space.
  const std::string codes = barcode.ElementString();
  // Five characters of nine elements, with one gap element between neighbours: 5 * 10 - 1 = 49.
  ASSERT_EQ(codes.size(), 5u * 10 - 1);
  for (size_t i = 0; i < codes.size(); i += 10) {
    const std::string character = codes.substr(i, 9);
    EXPECT_EQ(std::count_if(character.begin(), character.end(), [](char c) { return c == '6' || c == '1'; }), 3);
    if (i + 9 < codes.size()) {
      EXPECT_EQ(codes[i + 9], '0');
    }
  }
}

TEST(BarcodeCode39Test, CharactersOutsideTheSetAreLeftOut) {
  EXPECT_EQ(Elements(bcCode39, "1a2b3"), Elements(bcCode39, "123"));
  // Both bytes of the two-byte UTF-8 character are dropped, not only one.
  EXPECT_EQ(Elements(bcCode39, "\xD0\x96-"), Elements(bcCode39, "-"));
}

TEST(BarcodeCode39Test, CheckCharacterIsModulo43) {
  // C 12, O 24, D 13, E 14, 3 and 9 add up to 75, and 75 mod 43 = 32, which is W.
  EXPECT_EQ(Elements(bcCode39, "CODE39", true), Elements(bcCode39, "CODE39W"));
  EXPECT_EQ(Elements(bcCode39, "%%", true), Elements(bcCode39, "%%+"));  // 84 mod 43 = 41
}

TEST(BarcodeCode39Test, ExtendedWritesFullAsciiPairs) {
  const struct {
    const char* text;
    const char* pairs;
  } cases[] = {
      {"a$", "+A/D"},    {"AZ09 -.", "AZ09 -."}, {"\x01\x1a\x1b\x1f", "$A$Z%A%E"},
      {"!,/:", "/A/L/O/Z"}, {";?@[_`{\x7f", "%F%J%V%K%O%W%P%T"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Code39FullAscii(c.text), c.pairs) << c.text;
    // The extended type must draw exactly the plain symbol of its pairs.
    EXPECT_EQ(Elements(bcCode39Extended, c.text), Elements(bcCode39, c.pairs)) << c.text;
  }
  // The NUL byte goes in as a one-character std::string, because a C string would end before it.
  EXPECT_EQ(Code39FullAscii(std::string(1, '\0')), "%U");
}

TEST(BarcodeCode128Test, CodeCPadsToPairs) {
  // 12345 is encoded as 01 23 45; check (105 + 1 + 2*23 + 3*45) mod 103 = 81.
  EXPECT_EQ(Elements(bcCode128C, "12345"),
            Modules({"211232", "222122", "312131", "113123", "121142", "2331112"}));
}

TEST(BarcodeCode128Test, CharactersOutsideTheCodeSetBecomeBlanks) {
  EXPECT_EQ(Elements(bcCode128A, "AbC"), Elements(bcCode128A, "A C"));
  EXPECT_EQ(Elements(bcCode128B, "A\tC"), Elements(bcCode128B, "A C"));
  EXPECT_NE(Elements(bcCode128A, "A\tC"), Elements(bcCode128A, "A C"));  // set A has controls
  EXPECT_EQ(Elements(bcCode128B, "\xD0\x96" "1"), Elements(bcCode128B, " 1"));  // one blank per character
}

TEST(BarcodeCode128Test, Ean128PutsFnc1AfterTheStart) {
  // Start C, FNC1, 01, check (105 + 102 + 2*1) mod 103 = 3.
  EXPECT_EQ(Elements(bcCodeEAN128C, "01"), Modules({"211232", "411131", "222122", "121223", "2331112"}));
  // With Checksum the text gains its modulo 10 digit first.
  EXPECT_EQ(Elements(bcCodeEAN128C, "010123456", true), Elements(bcCodeEAN128C, "0101234564"));
}

TEST(BarcodeCode93Test, CheckCharactersOfThePublishedExample) {
  // TEST93 carries the check characters "+" and "6": the symbol of "TEST93+6"
  // begins with the same start, data and those two characters.
  const std::string plain = Elements(bcCode93, "TEST93");
  const std::string spelled = Elements(bcCode93, "TEST93+6");
  // The first 54 elements are nine six-element characters: start, six data and two checks. The 7
  // after them close the symbol, so only the first 54 are compared with the spelled text, whose
  // own checks differ.
  ASSERT_EQ(plain.size(), 6u * 9 + 7);
  EXPECT_EQ(plain.substr(0, 6 * 9), spelled.substr(0, 6 * 9));
}

TEST(BarcodeCode93Test, ExtendedUsesShiftsForOtherCharacters) {
  EXPECT_EQ(Elements(bcCode93Extended, "AB-1"), Elements(bcCode93, "AB-1"));
  // Each lower-case letter becomes a shift and a letter, so two of them are as long as four plain
  // characters.
  EXPECT_EQ(Elements(bcCode93Extended, "ab").size(), Elements(bcCode93, "ABCD").size());
}

// In the MSI case a 0 bit is the narrow bar and wide space 51 and a 1 bit is the wide bar and
// narrow space 60. Its check 8 is 10 minus the doubled 1.
TEST(BarcodeStructureTest, StartDataAndStopOfTheWidthCodes) {
  const struct {
    uint8_t typ;
    const char* text;
    const char* codes;
  } cases[] = {
      {bcCode_2_5_industrial, "1", "606050" "6050505060" "605060"},
      {bcCode_2_5_matrix, "1", "705050" "60506" "0" "70505"},
      {bcCode_2_5_interleaved, "12", "5050" "6051505061" "605"},
      {bcCodePostNet, "0", "51" "5151A1A1A1" "5"},
      // MSI 1 with its check digit 8: bits 0001 and 1000.
      {bcCodeMSI, "1", "60" "51515160" "60515151" "515"},
      {bcCodeCodabar, "", "5061515" "0" "5151506"},
  };
  for (const auto& c : cases) EXPECT_EQ(Elements(c.typ, c.text), c.codes) << int(c.typ) << " " << c.text;
}

TEST(BarcodeInterleavedTest, OddDigitCountGetsALeadingZero) {
  // Interleaved 2 of 5 encodes digits in pairs, so an odd count is filled out with a leading zero.
  EXPECT_EQ(Elements(bcCode_2_5_interleaved, "123"), Elements(bcCode_2_5_interleaved, "0123"));
}

TEST(BarcodeEanTest, PaddingAndCheckDigit) {
  // Without Checksum twelve digits are padded to thirteen and encoded as they stand.
  EXPECT_EQ(Elements(bcCodeEAN13, "400638133393"), Elements(bcCodeEAN13, "0400638133393"));
  EXPECT_EQ(Elements(bcCodeEAN13, " 4006381333931 "), Elements(bcCodeEAN13, "4006381333931"));
  // With Checksum the check digit is computed, in place of a given one as well.
  EXPECT_EQ(Elements(bcCodeEAN13, "400638133393", true), Elements(bcCodeEAN13, "4006381333931"));
  // A wrong given check digit, 0, is replaced by the computed 1.
  EXPECT_EQ(Elements(bcCodeEAN13, "4006381333930", true), Elements(bcCodeEAN13, "4006381333931"));
  // A short text is first filled with zeros to twelve digits: 000000000001 weighs 1 * 3 = 3, so
  // the check is 7.
  EXPECT_EQ(Elements(bcCodeEAN13, "1", true), Elements(bcCodeEAN13, "0000000000017"));
  EXPECT_EQ(Elements(bcCodeEAN8, "9638507", true), Elements(bcCodeEAN8, "96385074"));
  EXPECT_EQ(Elements(bcCodeEAN8, "96385070", true), Elements(bcCodeEAN8, "96385074"));
  EXPECT_EQ(Elements(bcCodeUPC_A, "3600029145", true), Elements(bcCodeUPC_A, "036000291452"));
  // Guards, halves and the centre: 3 + 6*4 + 5 + 6*4 + 3 elements, 95 modules.
  TFBarcode barcode;
  barcode.SetText("4006381333931");
  EXPECT_EQ(barcode.ElementString().size(), 59u);
  EXPECT_EQ(barcode.Width(), 95);
}

TEST(BarcodeEanTest, CheckSumMethodNoneAddsNoDigit) {
  TFBarcode barcode;
  barcode.SetText("400638133393");
  barcode.SetChecksum(true);
  barcode.SetCheckSumMethod(csmNone);
  // csmNone outweighs SetChecksum(true): the text is only padded, as it is without a checksum.
  EXPECT_EQ(barcode.ElementString(), Elements(bcCodeEAN13, "0400638133393"));
}

TEST(BarcodeUpcETest, NumberSystemOneInvertsTheParities) {
  // UPC-A 1 12345 0000 6 has the check digit 2, whose system 0 parities EEOOEO
  // become LLGGLG: the left half of an EAN-13 beginning with 2.
  const std::string e1 = Elements(bcCodeUPC_E1, "1234569");
  // A start guard of 3 elements, six digits of four elements, then a six-element end guard.
  ASSERT_EQ(e1.size(), 3u + 24 + 6);
  EXPECT_EQ(e1.substr(3, 24), Elements(bcCodeEAN13, "2123456000000").substr(3, 24));
  EXPECT_EQ(e1.substr(27), "050505");
}

// In Code 39 the start and the stop each have 3 wide and 6 narrow elements: at modul 1 and ratio 2
// that is 3*2 + 6 = 12; at modul 2 and ratio 2.5 the wide width is 5, so 3*5 + 6*2 = 27.
TEST(BarcodeWidthTest, ModulRatioAndClamps) {
  const struct {
    uint8_t typ;
    int modul;
    double ratio;
    const char* text;
    int width;
  } cases[] = {
      {bcCode39, 1, 2.0, "", 12 + 1 + 12},
      {bcCode39, 2, 2.5, "", 27 + 2 + 27},   // w2 = 5
      {bcCode39, 1, 4.0, "", 15 + 1 + 15},   // ratio clamped to 3
      {bcCode39, 1, 1.0, "", 12 + 1 + 12},   // and up to 2
      {bcCode_2_5_matrix, 4, 2.0, "", 62},   // 2.25: w2 = 9, w3 = 13
      {bcCodeEAN128B, 1, 2.0, "", 11 + 11 + 11 + 13},
      {bcCode128B, 1, 3.0, "", 15 + 16 + 17},  // unclamped: widths 1, 3, 4, 6
      {bcCode128B, 1, -5.0, "", 7 + 6 + 7},  // the wide width never drops below 1 pixel
  };
  for (const auto& c : cases) {
    TFBarcode barcode;
    barcode.SetTyp(c.typ);
    barcode.SetModul(c.modul);
    barcode.SetRatio(c.ratio);
    barcode.SetText(c.text);
    EXPECT_EQ(barcode.Width(), c.width) << int(c.typ) << " " << c.modul << " " << c.ratio;
  }
}

TEST(BarcodeWidthTest, ModulOutsideItsRangeIsIgnored) {
  TFBarcode barcode;
  barcode.SetModul(3);
  barcode.SetModul(0);
  barcode.SetModul(50);
  // 0 and 50 are rejected and leave the last accepted value, 3; 49 is still taken.
  EXPECT_EQ(barcode.Modul(), 3);
  barcode.SetModul(49);
  EXPECT_EQ(barcode.Modul(), 49);
}

TEST(BarcodeErrorTest, TextsThatCannotBeDrawn) {
  const struct {
    int typ;
    std::string text;
    const char* message;
  } cases[] = {
      {bcCodeEAN13, "12a", "Barcode must be numeric"},
      {bcCode128C, "1 2", "Barcode must be numeric"},
      {bcCodePostNet, "-1", "Barcode must be numeric"},
      {23, "1", "TFBarcode: wrong BarcodeType"},
      {255, "1", "TFBarcode: wrong BarcodeType"},
      {bcCodeEAN8, "123456789", "Invalid Text len (EAN8)"},
      {bcCodeEAN13, "12345678901234", "Invalid Text len (EAN13)"},
      {bcCodeUPC_A, "1234567890123", "Invalid Text len (UPC-A)"},
      {bcCodeUPC_E0, "12345678", "Invalid Text len (UPC-E)"},
      {bcCodeUPC_Supp2, "123", "Invalid Text len (Supp2)"},
      {bcCodeUPC_Supp5, "123456", "Invalid Text len (Supp5)"},
      {bcCode93, "abc", "TFBarcode:Code93 bad Data <abc>"},
      {bcCode93Extended, "\xD0\x96", "TFBarcode:Code93 bad Data <\xD0\x96>"},
      {bcCodeCodabar, "12A3", "TFBarcode:Codabar bad Data <12A3>"},
  };
  for (const auto& c : cases) {
    TFBarcode barcode;
    barcode.SetTyp(static_cast<uint8_t>(c.typ));
    barcode.SetText(c.text);
    // Draw must throw EBarcodeError with exactly the expected text; ADD_FAILURE records a case
    // that draws without error.
    try {
      barcode.Draw();
      ADD_FAILURE() << "no error for type " << c.typ << " " << c.text;
    } catch (const EBarcodeError& error) {
      EXPECT_STREQ(error.what(), c.message) << c.typ << " " << c.text;
    }
  }
}

TEST(BarcodeDrawTest, BarsFullShortBarsOnTheBottomEdge) {
  TFBarcode barcode;
  barcode.SetTyp(bcCodePostNet);
  barcode.SetText("0");
  barcode.SetHeight(40);
  barcode.SetColor(0x102030);
  barcode.SetColorBar(0x405060);
  const BarcodePicture picture = barcode.Draw();
  ASSERT_EQ(picture.width, barcode.Width());
  ASSERT_EQ(picture.height, 40);
  EXPECT_EQ(picture.space_color, 0x102030u);
  EXPECT_EQ(picture.bar_color, 0x405060u);
  // "51" "5151A1A1A1" "5": x 0 frame bar, 1-2 space, 3 full bar, 9 short bar.
  const auto column = [&picture](int x) {
    std::string bits;
    for (int y = 0; y < picture.height; ++y) bits += picture.At(x, y) ? '1' : '0';
    return bits;
  };
  EXPECT_EQ(column(0), std::string(40, '1'));
  EXPECT_EQ(column(1), std::string(40, '0'));
  EXPECT_EQ(column(3), std::string(40, '1'));
  EXPECT_EQ(column(9), std::string(24, '0') + std::string(16, '1'));
  EXPECT_EQ(column(picture.width - 1), std::string(40, '1'));
}

TEST(BarcodeDrawTest, HugePicturesAreRefused) {
  TFBarcode barcode;
  barcode.SetTyp(bcCode128B);
  // The width cases show 11 pixels per Code 128 symbol at modul 1, so 100000 characters at 1000
  // rows would be over a billion pixels.
  barcode.SetText(std::string(100000, 'A'));
  barcode.SetHeight(1000);
  EXPECT_THROW(barcode.Draw(), EBarcodeError);
}

}  // namespace
}  // namespace talum
