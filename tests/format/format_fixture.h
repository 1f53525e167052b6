/*
 * Builds one sample record and a test base that runs inline formats against it through a
 * FormatEngine backed by a MemoryHost. Each test gets a fresh record from SampleRecord. Run puts
 * "!" in front of the format; the loader treats that as its UTF-8 marker and drops it. Check
 * compares both the output and the return code with a FormatCase.
 */
#pragma once
// A catalogue record and an engine to run formats on it, shared by the format tests.

#include <gtest/gtest.h>

#include <string>

#include "format/format_engine.h"
#include "memory_host.h"
#include "records/record.h"

namespace talum {

struct FormatCase {
  const char* format;
  const char* expected;
  // Defaults to 0, so a case that expects success can leave it out.
  int code = 0;
};

inline AnswerList SampleRecord() {
  AnswerList rec;
  RecNew(rec);
  // The reader tests expect mfn to print 42, which is taken from this entry.
  rec[1].tag = 42;
  const std::pair<int, const char*> fields[] = {
      {200, "^aTitle one^eSubtitle^fAuthor"},
      {700, "^aIvanov^bI.I."},
      {701, "^aPetrov^bP.P."},
      {701, "^aSidorov^bS.S."},
      {701, "^aKuznetsov"},
      {300, "note one"},
      {300, ""},
      {300, "note three"},
      {310, ""},
      {310, "later"},
      {311, "a"},
      {311, ""},
      {905, "Lead^aX"},
      {920, "<x><a=b>"},
      {921, "<x=y><a=b>"},
      {930, "a^\xD0\x91" "b"},
      {940, "x^ay^cz^kw"},
      {950, "12 5 -3.5 abc 7e1"},
      {960, "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xD0\xBC\xD0\xB8\xD1\x80"},  // Привет мир
  };
  // Repeated tags such as 701, 300 and 310 give several occurrences, including empty ones that the
  // literal and dummy tests rely on.
  for (const auto& [tag, value] : fields) RecInsertField(rec, tag, 0, value);
  return rec;
}

class FormatTest : public ::testing::Test {
 protected:
  // host is declared before engine, so it is built first and already exists when engine receives
  // it.
  FormatTest() : engine(host), record(SampleRecord()) {}

  // Runs an inline UTF-8 format; returns the output, the code in `code`.
  std::string Run(std::string_view format, int* code = nullptr) {
    std::string output;
    const int result = engine.FormatText(record, "IBIS", "!" + std::string(format), output);
    if (code) *code = result;
    return output;
  }

  void Check(const FormatCase& c) {
    int code = -1;
    const std::string output = Run(c.format, &code);
    EXPECT_EQ(output, c.expected) << c.format;
    EXPECT_EQ(code, c.code) << c.format;
  }

  MemoryHost host;
  FormatEngine engine;
  AnswerList record;
};

}  // namespace talum
