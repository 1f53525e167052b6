// The reader's log-in check against a real talumd serving the demo library:
// its reader database holds a reader who may order (1001), one with overdue
// loans (1002) and a blocked one (1003).
#include "reader/reader_check.h"

#include <gtest/gtest.h>

#include "records/record.h"
#include "reader_profile_test.h"

namespace talum {
namespace {

constexpr int kAttention = 138;

TEST(LoanCountTest, LoansOnLoanOverdueAndUnreadableDates) {
  ReaderSettings settings;
  AnswerList record;
  RecNew(record);
  const char* loans[] = {
      "^AШ1^B100^E20240110^F******",  // overdue
      "^B101^E20240115^F******",      // due today: not overdue
      "^B102^E20240120^F*",           // due later
      "^B103^E20240101^F20240105",    // returned: not on loan
      "^B104^E20240231^F******",      // no such date
      "^B105^F******",                // no due date
  };
  for (const char* loan : loans) RecInsertField(record, 40, 0, loan);
  RecInsertField(record, 40, 0, "");
  RecInsertField(record, 40, 0, "^B106^E20230101^F******");  // after the empty occurrence: not read
  const Loans counted = CountLoans(record, settings, 20240115);
  EXPECT_EQ(counted.on_loan, 5);
  EXPECT_EQ(counted.overdue, 1);
  EXPECT_EQ(counted.bad_dates, (std::vector<std::string>{"20240231", ""}));

  settings.loan_tag = 41;
  EXPECT_EQ(CountLoans(record, settings, 20240115).on_loan, 0);
}

class ReaderCheckTest : public testing::ReaderProfileTest {
 protected:
  void SetUp() override {
    ReaderProfileTest::SetUp();
    if (Stopped()) return;
    UseProfile({});
  }

  // The demo profile (MaxBooks=5, MaxDolgBooks=1, ReaderAccess=1) with `[Reader]`
  // keys put in front, where they count first.
  void UseProfile(const std::string& reader_keys) {
    workstation_->SetProfile(IniStore::Parse("[Reader]\n" + reader_keys + "\n" + profile_text_));
  }
};

TEST_F(ReaderCheckTest, ReadersOfTheDemoLibrary) {
  struct Case {
    const char* identifier;
    bool passes;
    bool may_order;
    std::vector<int> notices;
  };
  const Case cases[] = {
      {"1001", true, true, {}},
      {"1002", true, false, {169, 171}},  // two overdue books: may search, not order
      {"1003", false, false, {940}},      // field 29
      {"9999", false, false, {172}},
      {"100$", false, false, {172}},      // no truncation: not the first reader of 100...
      {"$", false, false, {172}},
      {"1001\" + \"RI=1002", false, false, {172}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.identifier);
    prompt_.records.clear();
    workstation_->reader() = ReaderState();
    ReaderCheck check(*workstation_);
    EXPECT_EQ(check.FullCheck(c.identifier), c.passes);
    std::vector<std::string> expected;
    for (int n : c.notices) expected.push_back(Message(n));
    EXPECT_EQ(Notices(), expected);
    for (const auto& record : prompt_.records) EXPECT_EQ(record.caption, Message(kAttention));
    if (!c.passes) {
      EXPECT_TRUE(workstation_->reader().record.empty());
      continue;
    }
    EXPECT_EQ(workstation_->reader().may_order, c.may_order);
    const AnswerList& record = workstation_->reader().record;
    EXPECT_EQ(RecFieldValue(record, RecFindField(record, 30, 1)), c.identifier);
    EXPECT_GT(RecMfn(record), 0);
  }
}

TEST_F(ReaderCheckTest, DescriptionIsTheFirstLineOfTheReaderDatabasesBriefFormat) {
  ReaderCheck check(*workstation_);
  ASSERT_TRUE(check.FullCheck("1001"));
  EXPECT_EQ(workstation_->reader().description, "Иванов Пётр Сергеевич (студент)");
}

// The limits and what a breach does, with the reader who has three books, two
// of them overdue.
TEST_F(ReaderCheckTest, LimitsAndReaderAccess) {
  struct Case {
    const char* keys;
    bool passes;
    bool may_order;
    std::vector<int> notices;
  };
  const Case cases[] = {
      {"MaxBooks=3\nMaxDolgBooks=0", true, false, {168, 171}},  // exactly three on loan
      {"MaxBooks=4\nMaxDolgBooks=0", true, true, {}},
      {"MaxBooks=3\nMaxDolgBooks=2\nReaderAccess=2", false, false, {168, 169, 170}},
      {"MaxDolgBooks=3\nReaderAccess=2", true, true, {}},
      {"MaxBooks=1\nReaderAccess=0", true, true, {168, 169}},  // noticed, not held against
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    prompt_.records.clear();
    UseProfile(c.keys);
    ReaderCheck check(*workstation_);
    EXPECT_EQ(check.FullCheck("1002"), c.passes);
    std::vector<std::string> expected;
    for (int n : c.notices) expected.push_back(Message(n));
    EXPECT_EQ(Notices(), expected);
    if (c.passes) {
      EXPECT_EQ(workstation_->reader().may_order, c.may_order);
    }
  }
  UseProfile("MaxBooks=3\nReaderAccess=2");
  prompt_.records.clear();
  ReaderCheck check(*workstation_);
  ASSERT_FALSE(check.FullCheck("1002"));
  EXPECT_EQ(prompt_.records.back().icon, PromptIcon::kError) << "message 170";
}

// Loans are measured against the day given: long after the demo's due dates
// even the reader who may order today is overdue.
TEST_F(ReaderCheckTest, OverdueCountsFromTheGivenDay) {
  ReaderCheck later(*workstation_, [] { return int32_t{29991231}; });
  EXPECT_TRUE(later.FullCheck("1001"));
  EXPECT_FALSE(workstation_->reader().may_order);
  EXPECT_EQ(Notices(), (std::vector<std::string>{Message(169), Message(171)}));
}

TEST_F(ReaderCheckTest, IdentityCheckGivesUpAfterMaxRegistrationWrongOnes) {
  workstation_->reader().identifier = "1001";
  ReaderCheck check(*workstation_);
  check.StartConfirmation();
  EXPECT_EQ(check.IdentityCheck("1001"), IdentityResult::kConfirmed);
  EXPECT_EQ(check.IdentityCheck("1002"), IdentityResult::kWrong);
  EXPECT_EQ(check.IdentityCheck("100"), IdentityResult::kWrong);
  EXPECT_EQ(check.IdentityCheck("1001"), IdentityResult::kConfirmed) << "a right one does not reset the count";
  EXPECT_EQ(check.IdentityCheck("x"), IdentityResult::kGiveUp) << "the third wrong one with MaxRegistration=2";
  EXPECT_EQ(Notices(), std::vector<std::string>(3, Message(173)));

  check.StartConfirmation();
  EXPECT_EQ(check.IdentityCheck("x"), IdentityResult::kWrong);
}

}  // namespace
}  // namespace talum
