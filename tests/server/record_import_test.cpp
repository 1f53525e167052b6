#include "server/record_import.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "records/record.h"

namespace talum {
namespace {

// An ISO 2709 record as the workstation's export writes it: fields in order, the
// subfield mark "^" as byte 31, field separator 30, record separator 29.
std::string Iso(const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string directory, data;
  for (const auto& [tag, text] : fields) {
    std::string value = text;
    for (char& c : value) {
      if (c == '^') c = '\x1F';
    }
    char entry[13];
    std::snprintf(entry, sizeof entry, "%3s%04zu%05zu", tag.c_str(), value.size() + 1, data.size());
    directory += entry;
    data += value + '\x1E';
  }
  directory += '\x1E';
  data += '\x1D';
  char leader[25];
  // The 24 characters of the leader: record length, indicator and subfield
  // code counts, base address of the data, the entry map.
  std::snprintf(leader, sizeof leader, "%05zu0000022%05zu0000450",
                24 + directory.size() + data.size(), 24 + directory.size());
  return leader + directory + data;
}

TEST(RecordImportTest, Iso2709) {
  const std::string bytes =
      Iso({{"200", "^AWar and peace^FTolstoy"}, {"700", "^ATolstoy"}, {"998", "1001: long tag"}}) +
      "\r\n" + Iso({{"200", "^ASecond"}}) +
      "00042garbage\x1D";
  std::vector<AnswerList> records;
  EXPECT_EQ(ReadImportFile(bytes, records), 1);  // the garbage is skipped
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(RecMfn(records[0]), 0);
  EXPECT_EQ(RecFieldCount(records[0]), 3);
  EXPECT_EQ(RecFieldValue(records[0], 1), "^AWar and peace^FTolstoy");
  EXPECT_EQ(RecFieldTag(records[0], 3), 1001);
  EXPECT_EQ(RecFieldValue(records[0], 3), "long tag");
  EXPECT_EQ(RecFieldValue(records[1], 1), "^ASecond");
}

TEST(RecordImportTest, TextForm) {
  std::vector<AnswerList> records;
  const int skipped = ReadImportFile(
      "#200: ^AWar and peace\r\n#700: ^ATolstoy\r\n*****\r\n"
      "not a field line\r\n#200: x\r\n*****\r\n"
      "#920: J\n*****\n\n*****\n#10: last, without an end line\n",
      records);
  EXPECT_EQ(skipped, 1);
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(RecFieldCount(records[0]), 2);
  EXPECT_EQ(RecFieldTag(records[0], 2), 700);
  EXPECT_EQ(RecFieldValue(records[1], 1), "J");
  EXPECT_EQ(RecFieldValue(records[2], 1), "last, without an end line");
}

}  // namespace
}  // namespace talum
