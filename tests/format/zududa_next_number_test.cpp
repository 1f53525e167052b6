// Key +X: the next free number of a series, against the terms of the dictionary.

#include "zududa_fixture.h"

namespace talum {
namespace {

using NextNumberTest = ZududaTest;

TEST_F(NextNumberTest, WithoutPattern) {
  const struct {
    std::vector<const char*> used;
    const char* argument;
    const char* expected;
  } cases[] = {
      {{"A3", "A7"}, "IN=#A5", "A3@A6"},     // the first value of the same shape decides
      {{"5", "9"}, "IN=#2", ""},             // a smaller start gives way to 5, which is taken
      {{"A3"}, "IN=#12", "13"},              // no value of its shape: the start's successor
      {{"12"}, "IN=#12", "12@13"},
      {{"B3"}, "IN=#A5", "A6"},              // B3 has another prefix
      {{"a3"}, "IN=#A5", "a3@A6"},           // prefixes compared without letter case
      {{"2024/15"}, "IN=#2024/9", ""},       // 9 gives way to 15, which is taken
      {{"2024/15"}, "IN=#2024/20", "2024/15@2024/21"},
      {{"15"}, "IN=#7k", "8k"},              // a suffix: the number before it
      {{"3k"}, "IN=#7k", "3k@8k"},
      {{"10k"}, "IN=#7k", ""},
      {{"10k", "3k"}, "IN=#7k", ""},         // the first in dictionary order decides
      {{"B3"}, "IN=#A0", "A"},               // a successor's number 0 leaves the prefix alone
      {{"x"}, "IN=#A-B", "A-B"},             // no number after the separator: as it stands
      {{"7"}, "IN=#", ""},                   // no start value
  };
  for (const auto& c : cases) {
    host.terms.clear();
    for (const char* value : c.used) host.terms[std::string("IN=") + value] = {1};
    EXPECT_EQ(Run(std::string("&uf('+X") + c.argument + "')"), c.expected) << c.argument;
  }
}

TEST_F(NextNumberTest, WithPattern) {
  const struct {
    std::vector<const char*> used;
    const char* argument;
    const char* expected;
  } cases[] = {
      {{"AB12", "AB30"}, "IN=#AB15#A*", "AB12@AB16"},
      {{"AB12-X"}, "IN=#AB15-X#A*-A", "AB12-X@AB16-X"},   // characters after the number too
      {{"AB12-Y"}, "IN=#AB15-X#A*-A", "AB15-X"},          // another suffix: no agreement
      {{"Ж12"}, "IN=#Ж15#A*", "Ж12@Ж16"},                  // letters of the single-byte page
      {{"12"}, "IN=#15#A*", "12@16"},                      // the pattern fails: the rules decide
  };
  for (const auto& c : cases) {
    host.terms.clear();
    for (const char* value : c.used) host.terms[std::string("IN=") + value] = {1};
    EXPECT_EQ(Run(std::string("&uf('+X") + c.argument + "')"), c.expected) << c.argument;
  }
}

TEST_F(NextNumberTest, DictionaryReading) {
  host.terms = {{"IN=A3", {}}, {"IN=A4", {1}}, {"INV=A9", {1}}, {"IN=Z", {0}}};
  // A term without postings is no used value; a term that does not begin with
  // the prefix ends the list; the prefix is upper-cased first.
  EXPECT_EQ(Run("&uf('+Xin=#A5')"), "A4@A6");
  host.terms.clear();
  EXPECT_EQ(Run("&uf('+XIN=#A5#AA*')"), "AA*");  // no term at all: the pattern as written
  host.dictionary_answers = false;
  EXPECT_EQ(Run("&uf('+XIN=#A5')"), "");
  host.terms = {{"IN=A5", {1}}};
  host.dictionary_answers = true;
  EXPECT_EQ(Run("&uf('+X#A5')"), "");            // no prefix
  EXPECT_EQ(Run("&uf('+XIN=A5')"), "");          // no "#"
  EXPECT_EQ(host.term_requests, 3);
}

}  // namespace
}  // namespace talum
