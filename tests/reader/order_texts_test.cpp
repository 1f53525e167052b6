// The texts an order is made of: the issue request of the issue dialog
// with its ranges and their cap, the issues of a periodical order, the order
// record, and the findings of the retro-fund check.
#include <gtest/gtest.h>

#include "reader/issue_ranges.h"
#include "reader/order_record.h"
#include "station/retro_check.h"
#include "records/record.h"

namespace talum {
namespace {

TEST(IssueRangesTest, ExpansionOfIssueLists) {
  struct Case {
    const char* typed;
    const char* expanded;
  };
  const Case cases[] = {
      {"1-3,5", "1,2,3,5"},
      {" 1 - 3 , 5 ", "1,2,3,5"},   // blanks go
      {"A1-A3", "A1,A2,A3"},        // the same prefix
      {"1-A3", "1-A3"},             // differing prefixes stay as typed
      {"A1-B3", "A1-B3"},
      {"5-3", "5-3"},               // start above end
      {"4-4", "4"},                 // equal ends
      {"08-10", "8,9,10"},          // numbers without leading zeros
      {"спец1-спец2", "спец1,спец2"},
      {"1-2-3", "1-2-3"},           // the part after the first "-" is no number
      {"-3", "-3"},
      {"", ""},
      {"1,,2", "1,,2"},
      {"1-1234567890123456789", "1-1234567890123456789"},  // too long to be a number
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandIssueList(c.typed).text, c.expanded) << c.typed;
}

// Every issue becomes an order: a typed range cannot compose more than the cap,
// and the cap holds over all rows of the dialog.
TEST(IssueRangesTest, TheCapOnIssues) {
  EXPECT_TRUE(ExpandIssueList("1-999999999").too_many);
  EXPECT_TRUE(ExpandIssueList("1-999999999999999999").too_many);
  const ExpandedIssues whole = ExpandIssueList("1-" + std::to_string(kMaxOrderIssues));
  EXPECT_FALSE(whole.too_many);
  EXPECT_EQ(whole.count, kMaxOrderIssues);
  EXPECT_TRUE(ExpandIssueList("0-" + std::to_string(kMaxOrderIssues)).too_many);
  EXPECT_TRUE(ExpandIssueList("1-" + std::to_string(kMaxOrderIssues) + ",X").too_many) << "a single item past the cap";

  const std::string half = "1-" + std::to_string(kMaxOrderIssues / 2);
  EXPECT_FALSE(ComposeIssueRequest({{"2005", "", half}, {"2006", "", half}}, true).too_many);
  EXPECT_TRUE(ComposeIssueRequest({{"2005", "", half}, {"2006", "", half}, {"2007", "", "1"}}, true).too_many);
  // Typed separators of the issue request cannot add parts (and orders).
  EXPECT_EQ(ComposeIssueRequest({{"2005", "", std::string(600, '%')}}, true).text, "");
  EXPECT_EQ(ComposeIssueRequest({{"20%05", "^F1", "1%2"}}, true).text, "^Q2005^FF1^H12");
  // Without issue-by-issue orders the list is one order's additional data.
  EXPECT_FALSE(ComposeIssueRequest({{"2005", "", "1-999999999"}}, false).too_many);
}

TEST(IssueRangesTest, SpecificationFromTheRows) {
  const std::vector<IssueRow> rows = {
      {"2005", "", "1-3,5"},
      {"205", "", "1"},     // a year of 3 characters: skipped
      {"2006", "12", "7"},  // a volume
      {"2007", "", ""},     // no issues: skipped
  };
  EXPECT_EQ(ComposeIssueRequest(rows, true).text, "^Q2005^H1,2,3,5%^Q2006^F12^H7");
  EXPECT_EQ(ComposeIssueRequest(rows, false).text, "^Q2005^H1-3,5%^Q2006^F12^H7");
  EXPECT_EQ(ComposeIssueRequest({{"205", "", "1"}}, true).text, "");
}

TEST(OrderRecordTest, IssuesOfAPeriodicalOrder) {
  const IssueWords words{"Год", "Том", "Номер"};
  const std::vector<PeriodicalIssue> issues = PeriodicalIssues("P", "^Q2005^H1,2%^Q2006^F3^H7%^Q2007", words);
  ASSERT_EQ(issues.size(), 4u);
  EXPECT_EQ(issues[0].code, "P/2005/1");
  EXPECT_EQ(issues[0].description, "Год: 2005 Номер: 1");
  EXPECT_EQ(issues[1].code, "P/2005/2");
  EXPECT_EQ(issues[2].code, "P/2006/3/7");
  EXPECT_EQ(issues[2].description, "Год: 2006 Том: 3 Номер: 7");
  EXPECT_EQ(issues[3].code, "P/2007") << "an empty issue list is one issue without a number";
  EXPECT_EQ(issues[3].description, "Год: 2007");
  EXPECT_EQ(PeriodicalIssues("P", "^q2005^h9", words).front().code, "P/2005/9") << "codes in either case";
}

TEST(OrderRecordTest, FieldsInOrderEmptyOnesLeftOut) {
  OrderSettings settings;
  OrderContent content;
  content.brief = "Тургенев И. С. Отцы и дети";
  content.code = "84Р1 Т29";
  content.additional = AdditionalParts("^Q2005^H1%^Q2006^H2");
  content.place = "АБ - Абонемент";
  content.time = "03-15-2024  10:20:30";
  content.reader = "1001";
  content.notes = "до пятницы\r\n";  // a line break cannot stay in a field
  content.database = "CAT";
  content.image = "pic.jpg";
  const AnswerList record = BuildOrderRecord(settings, content);
  EXPECT_EQ(RecMfn(record), 0);
  std::vector<std::pair<int, std::string>> fields;
  for (int i = 1; i <= RecFieldCount(record); ++i) fields.emplace_back(RecFieldTag(record, i), RecFieldValue(record, i));
  const std::vector<std::pair<int, std::string>> expected = {
      {201, "Тургенев И. С. Отцы и дети"}, {903, "84Р1 Т29"}, {100, "^Q2005^H1"}, {100, "^Q2006^H2"},
      {101, "до пятницы??"}, {102, "АБ"}, {40, "03-15-2024  10:20:30"}, {30, "1001"}, {1, "CAT"},
      {952, "^Bpic.jpg"}};
  EXPECT_EQ(fields, expected);
}

TEST(OrderRecordTest, TimePlaceAndIdentity) {
  std::tm time{};
  time.tm_year = 124;
  time.tm_mon = 2;
  time.tm_mday = 5;
  time.tm_hour = 9;
  time.tm_min = 7;
  time.tm_sec = 3;
  EXPECT_EQ(OrderTime(time), "03-05-2024  09:07:03");
  EXPECT_EQ(PlaceCode("ЧЗ - Читальный зал - 2 этаж"), "ЧЗ");
  EXPECT_EQ(PlaceCode("ЧЗ"), "ЧЗ");
  EXPECT_EQ(OrderIdentity("RR=", "1001", "P/2005/1"), "RR=1001/P/2005/1");
}

TEST(RetroCheckTest, FindingsAndTheirSeverity) {
  const CheckFindings warnings = ReadCheckFindings({{"0fine", 0}, {"", 0}, {"2Нет года", 0}, {"2Нет автора", 0}});
  EXPECT_EQ(warnings.Joined(), "Нет года Нет автора");
  EXPECT_FALSE(warnings.error);
  EXPECT_TRUE(ReadCheckFindings({{"2Нет года", 0}, {"1Нет заглавия", 0}}).error);
  EXPECT_TRUE(ReadCheckFindings({{"0", 0}}).empty());
}

}  // namespace
}  // namespace talum
