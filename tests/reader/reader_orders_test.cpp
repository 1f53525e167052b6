// The reader's orders and loans: the cells of each grid, the files of the
// description pane, and, against a real talumd with an order database of its
// own, the lists of reader 1001 and the withdrawal of an order.
#include "reader/reader_orders.h"

#include <gtest/gtest.h>

#include "reader/order_pane_files.h"
#include "reader/reader_loans.h"
#include "records/record.h"
#include "reader_profile_test.h"

namespace talum {
namespace {

// Builds a new record with one field per pair; a tag may repeat, as field 100 does for a
// periodical's issues.
AnswerList Order(std::initializer_list<std::pair<int, const char*>> fields) {
  AnswerList order;
  RecNew(order);
  for (const auto& [tag, value] : fields) RecInsertField(order, tag, 0, value);
  return order;
}

TEST(OrderCellsTest, EachStateHasItsColumns) {
  const OrderListSettings settings;
  // Field 201 and field 100 are joined by a space into the title cell, and the order time in field
  // 40 is written month first but shown day first: "03-15-2024" becomes "15-03-2024".
  const AnswerList unserved = Order({{201, "Тургенев. Отцы и дети"}, {903, "84Р1"}, {100, "Том 1"},
                                     {40, "03-15-2024  10:20:30"}, {1, "CAT"}, {950, "^A1"}});
  EXPECT_EQ(UnservedCells(unserved, settings, "Да", "Нет"),
            (std::vector<std::string>{"Да", "Тургенев. Отцы и дети Том 1", "84Р1", "15-03-2024  10:20:30", "CAT"}));
  const AnswerList reserved = Order({{201, "Обломов"}, {903, "84Р1 Г21"}, {40, "05-28-2026  14:38:00"},
                                     {43, "06-04-2026  18:06:00"}, {1, "CAT"}, {910, "^B100468^H2000100468^DАБ"}});
  // The shelf code leads the title cell; in field 910 the ^B number is followed by the ^H number
  // in parentheses, and ^D gives the place cell.
  EXPECT_EQ(ReservedCells(reserved, settings),
            (std::vector<std::string>{"84Р1 Г21 Обломов", "100468 (2000100468)", "28-05-2026  14:38:00",
                                      "04-06-2026  18:06:00", "CAT", "АБ"}));
  // Maps a refusal code, as it appears in ^A of field 44, to the text shown after the refusal
  // word.
  const std::vector<MenuPair> refusals = {{"04", "Издание не выдаётся на дом"}};
  const AnswerList served = Order({{903, "Ш"}, {201, "Мастер"}, {40, "05-12-2026  14:38:00"},
                                   {41, "05-13-2026  11:17:00"}, {910, "^B101791^H2000101791"}, {1, "CAT"}});
  // A served order shows both copy numbers of field 910 without parentheses, and its third cell is
  // the time of field 41.
  EXPECT_EQ(ServedCells(served, settings, refusals)[1], "101791 2000101791");
  EXPECT_EQ(ServedCells(served, settings, refusals)[3], "13-05-2026  11:17:00");
  // Code 04 is found in the menu, so its text joins the refusal word; the ^B date 20260503 of
  // field 44 is shown as 03-05-2026.
  const AnswerList refused = Order({{903, "Г"}, {40, "05-02-2026  16:52:00"}, {44, "^A04^B20260503"}});
  EXPECT_EQ(ServedCells(refused, settings, refusals)[1], "ОТКАЗ (Издание не выдаётся на дом)");
  EXPECT_EQ(ServedCells(refused, settings, refusals)[3], "03-05-2026");
  // Code 99 is not in the menu, so only the refusal word remains.
  const AnswerList unknown_reason = Order({{903, "Г"}, {44, "^A99^B20260503"}});
  EXPECT_EQ(ServedCells(unknown_reason, settings, refusals)[1], "ОТКАЗ");
}

// The identifier is one quoted term of each expression, whatever it holds.
TEST(OrderCellsTest, ExpressionsQuoteTheIdentifier) {
  // Settings read from an empty store give the prefixes shown: RI for unserved, RB for reserved,
  // RS and RO for served.
  const OrderListSettings settings = ReadOrderListSettings(IniStore());
  EXPECT_EQ(OrderListExpression(settings, OrderState::kUnserved, "1001"), "\"RI=1001\"");
  // The quotes typed into the identifier are dropped, so "10\"+\"RI=1" stays inside one term
  // instead of adding a second one.
  EXPECT_EQ(OrderListExpression(settings, OrderState::kReserved, "10\"+\"RI=1"), "\"RB=10+RI=1\"");
  // Served orders are found under two prefixes, joined with +.
  EXPECT_EQ(OrderListExpression(settings, OrderState::kServed, "1001"), "\"RS=1001\"+\"RO=1001\"");
}

TEST(ReaderLoansTest, OnLoanOverdueAndReturned) {
  ReaderSettings settings;
  AnswerList reader;
  RecNew(reader);
  // Due 20240114 against the day 20240115: overdue. Its cells show the ^A, ^C, ^D, ^E, ^B, ^H and
  // ^G subfields, with dates as day.month.year.
  RecInsertField(reader, 40, 0, "^AШ1^BИ1^CКнига^D20240101^E20240114^F******^GCAT^H200");  // due yesterday
  RecInsertField(reader, 40, 0, "^AШ2^E20240115^F******");                                // due today
  RecInsertField(reader, 40, 0, "^AШ3^E20240101^F20240110");                              // returned
  const std::vector<LoanRow> rows = LoanRows(reader, settings, "на руках", 20240115);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"1", "", "на руках", "Ш1", "Книга", "01.01.2024", "14.01.2024",
                                                     "И1", "200", "CAT"}));
  EXPECT_TRUE(rows[0].on_loan && rows[0].overdue);
  EXPECT_TRUE(rows[1].on_loan);
  EXPECT_FALSE(rows[1].overdue) << "due today is not overdue";
  EXPECT_FALSE(rows[2].on_loan || rows[2].overdue);
  // For a returned loan the third cell holds the ^F return date, 20240110 shown as 10.01.2024.
  EXPECT_EQ(rows[2].cells[2], "10.01.2024");
}

// A name from the server never leaves the work folder nor hides a separator.
TEST(OrderPaneFilesTest, ResourceFilesStayInTheWorkFolder) {
  // The name is prefixed with @TALUM_, the number and the database, and a blank becomes an
  // underscore: "pic 1.gif" gives "pic_1.gif".
  EXPECT_EQ(PaneResourceFile("/w/", 3, "RQST", "pic 1.gif"), "/w/@TALUM_3_RQST_pic_1.gif");
  EXPECT_EQ(PaneResourceFile("/w/", 3, "../x", "../../etc/passwd"), "/w/@TALUM_3_.._x_.._.._etc_passwd");
  // A part that is only ".." becomes underscores, as do a line break, a backslash and a colon;
  // dots inside longer parts stay.
  EXPECT_EQ(PaneResourceFile("/w/", 3, "..", "a\nb\\c:d"), "/w/@TALUM_3____a_b_c_d");
  const std::optional<PaneResource> resource = ReadPaneResource("talum:3,10,,ORDER.pft");
  ASSERT_TRUE(resource);
  EXPECT_EQ(resource->path_code, 10);
  EXPECT_EQ(resource->database, "");
  EXPECT_EQ(resource->name, "ORDER.pft");
  // Everything after the third comma is the name, commas included.
  EXPECT_EQ(ReadPaneResource("TALUM:3,10,RQST,a,b")->name, "a,b");
  EXPECT_FALSE(ReadPaneResource("TALUM:1,,CAT,,A=X"));
  // Too few parts or another scheme give no resource.
  EXPECT_FALSE(ReadPaneResource("TALUM:3,10"));
  EXPECT_FALSE(ReadPaneResource("http://x"));
}

// Gives the talumd its own RQST database, so withdrawals here change only that copy; the reader
// 1001 is set without a log-in check.
class ReaderOrdersTest : public testing::ReaderProfileTest {
 protected:
  void SetUp() override {
    ReaderProfileTest::SetUp();
    if (Stopped()) return;
    workstation_->reader().identifier = "1001";
  }
  void PrepareServer() override { talumd_.OwnDatabase("RQST"); }
};

// 1001 has one order in each state; the unserved one is withdrawn, the
// reserved one is refused (no longer unserved), an order that is not there
// cannot be read: each refusal is told with the order's number.
TEST_F(ReaderOrdersTest, ListsByStateAndWithdrawal) {
  ReaderOrders orders(*workstation_);
  // The rows stay empty until Refresh reads them from the server.
  orders.Refresh();
  ASSERT_EQ(orders.rows(OrderState::kUnserved).size(), 1u);
  ASSERT_EQ(orders.rows(OrderState::kReserved).size(), 1u);
  ASSERT_EQ(orders.rows(OrderState::kServed).size(), 2u);
  EXPECT_EQ(orders.rows(OrderState::kUnserved)[0].cells[0], workstation_->Message(42));
  EXPECT_EQ(orders.rows(OrderState::kReserved)[0].cells[5], "АБ");
  EXPECT_EQ(orders.rows(OrderState::kServed)[1].cells[1], "ОТКАЗ (Издание не выдаётся на дом)");

  // Orders are withdrawn by their record number, taken from the row.
  const int reserved = orders.rows(OrderState::kReserved)[0].mfn;
  EXPECT_EQ(orders.Withdraw(reserved), Withdrawal::kInService);
  EXPECT_EQ(Notices(), std::vector<std::string>{workstation_->Message(160) + std::to_string(reserved)});
  EXPECT_EQ(orders.Withdraw(9999), Withdrawal::kNotRead);
  EXPECT_EQ(Notices().back(), workstation_->Message(165) + "9999");

  // Clears the earlier notices, so the next check sees only what the withdrawal itself reports.
  prompt_.records.clear();
  EXPECT_EQ(orders.Withdraw(orders.rows(OrderState::kUnserved)[0].mfn), Withdrawal::kWithdrawn);
  EXPECT_TRUE(Notices().empty());
  // A new Refresh reads the lists back from the server, which shows what the withdrawal wrote.
  orders.Refresh();
  EXPECT_TRUE(orders.rows(OrderState::kUnserved).empty());
  EXPECT_EQ(orders.rows(OrderState::kReserved).size(), 1u) << "the reserved order was written back as it was";
}

}  // namespace
}  // namespace talum
