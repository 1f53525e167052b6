// The reader's orders and information windows against a real talumd with an
// order database of its own: captions, pages and names, the withdraw command
// only on the unserved page, a withdrawal by keyboard, the loans of the overdue
// reader marked.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QFont>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include "reader/qt_rows_model.h"
#include "reader/reader_info_form.h"
#include "reader/request_info_form.h"
#include "modal_steps.h"
#include "reader_profile_test.h"

namespace talum {
namespace {

using testing::WhileModal;

class ReaderServicesWindowsTest : public testing::ReaderProfileTest {
 protected:
  // Each test works on its own RQST database, so withdrawing an order leaves the shared one as it
  // was.
  void PrepareServer() override { talumd_.OwnDatabase("RQST"); }
};

TEST_F(ReaderServicesWindowsTest, TheReadersOrdersWindow) {
  LogInReader("1001");
  TRequestInfoForm form(*workstation_);
  // In Warning mode, faults the tester finds in the served model are reported as warnings and do
  // not fail the test.
  QAbstractItemModelTester tester(form.model(OrderState::kServed), QAbstractItemModelTester::FailureReportingMode::Warning);
  bool withdraw_on_reserved = true;
  int unserved_after = -1;
  std::string description;
  // The checks run while the form is modal, after the second step opens it; results are kept in
  // locals and checked once it has closed.
  WhileModal(form, [&] {
    EXPECT_EQ(form.windowTitle().toStdString(), Message(99) + " - " + Message(202) + " 1001");
    EXPECT_EQ(form.pages()->tabText(1).toStdString(), "Бронеполка");
    for (OrderState state : {OrderState::kUnserved, OrderState::kReserved, OrderState::kServed})
      EXPECT_FALSE(form.grid(state)->accessibleName().isEmpty());
    // The button must have an accessible name or a text.
    EXPECT_FALSE(form.withdrawButton()->accessibleName().isEmpty() && form.withdrawButton()->text().isEmpty());
    description = form.descriptionPane()->toPlainText().toStdString();
    EXPECT_TRUE(form.withdrawButton()->isEnabled());
    // Page 1 is the reserved page, where the withdraw command must be off.
    form.pages()->setCurrentIndex(1);
    withdraw_on_reserved = form.withdrawButton()->isEnabled();
    form.pages()->setCurrentIndex(0);
    form.withdrawButton()->setFocus();
    // Space on the focused button presses it, which withdraws the one unserved order.
    QTest::keyClick(form.withdrawButton(), Qt::Key_Space);
    unserved_after = static_cast<int>(form.orders().rows(OrderState::kUnserved).size());
    EXPECT_FALSE(form.withdrawButton()->isEnabled()) << "nothing left to withdraw";
    QTest::keyClick(&form, Qt::Key_Escape);
  }, [&] { form.Open("1001"); });
  EXPECT_FALSE(form.isVisible());
  EXPECT_FALSE(withdraw_on_reserved);
  EXPECT_EQ(unserved_after, 0);
  EXPECT_NE(description.find("Заказ ждёт выполнения"), std::string::npos) << description;
  // No prompt at all: the withdrawal is told by the emptied list, not by a notice.
  EXPECT_TRUE(prompt_.records.empty());
}

// 1002 holds two overdue books and one due later: bold on loan, red when overdue.
TEST_F(ReaderServicesWindowsTest, TheReaderInformationWindowMarksOverdueLoans) {
  LogInReader("1002");
  // Today is the day against which the form finds overdue loans.
  TReaderInfoForm form(*workstation_, Today);
  QAbstractItemModelTester tester(form.model(), QAbstractItemModelTester::FailureReportingMode::Warning);
  int rows = 0;
  int red = 0;
  int bold = 0;
  WhileModal(form, [&] {
    EXPECT_EQ(form.windowTitle().toStdString(), Message(96) + " - " + Message(202) + " 1002");
    EXPECT_FALSE(form.grid()->accessibleName().isEmpty());
    rows = form.model()->rowCount();
    for (int row = 0; row < rows; ++row) {
      // Column 2 is the state column, which holds message 646 on each row.
      const QModelIndex cell = form.model()->index(row, 2);
      EXPECT_EQ(cell.data().toString().toStdString(), Message(646));
      if (cell.data(Qt::FontRole).value<QFont>().bold()) ++bold;
      if (cell.data(Qt::ForegroundRole).isValid()) ++red;
    }
    QTest::keyClick(form.closeButton(), Qt::Key_Return);
  }, [&] { form.Open("1002"); });
  EXPECT_FALSE(form.isVisible());
  // All three loans are on loan and so bold; only the two overdue ones carry a foreground colour.
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(bold, 3);
  EXPECT_EQ(red, 2);
}

}  // namespace
}  // namespace talum
