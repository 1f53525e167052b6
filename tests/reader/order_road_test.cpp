// The order road in the started main window, as the program wires it: the order
// command enabled when the reader may order from the open database, the
// confirmation in the registration window, the issue dialog of a periodical, and
// the notices at the end. A real talumd with an order database of its own.
#include "reader/qt_order_road.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "display/qt_display_panel.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "output/print_form.h"
#include "output/print_web_browser_form.h"
#include "reader/rqst_form.h"
#include "reader/wss_form.h"
#include "records/record.h"
#include "station/database_menus.h"
#include "card_main_window_test.h"
#include "modal_steps.h"

namespace talum {
namespace {

constexpr std::string_view kWholeRecord = "mpl,&ZUDUDA('+0')";

using testing::OnceShown;
using testing::TypeText;

void Type(QLineEdit* edit, const QString& text) {
  edit->clear();
  TypeText(edit, text);
}

class OrderRoadTest : public testing::CardMainWindowTest {
 protected:
  void SetUp() override {
    CardMainWindowTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    talumd_.OwnDatabase("RQST");
    Start([this] { LogInAs("1001"); });
    ASSERT_TRUE(main_->started());
    prompt_.records.clear();
  }
  // Shows the first record the expression finds in the catalogue.
  void Show(const std::string& expression) {
    AnswerList answer;
    ASSERT_EQ(Search(workstation_->engine(), "CAT", expression, 1, answer, kWholeRecord, 1), kExchangeOk);
    ASSERT_GT(answer.size(), 2u);
    main_->displayPanel()->ShowFullRecord(1, answer[2].tag, QString::fromStdString(answer[2].text));
  }
  int OrderCount(const std::string& expression) {
    AnswerList answer;
    EXPECT_EQ(Search(workstation_->engine(), "RQST", expression, 0, answer, "", 1), kExchangeOk);
    return answer.size() > 1 ? std::stoi(answer[1].text) : -1;
  }
  QToolButton* OrderButton() const { return main_->displayPanel()->orderButton(); }
};

// 1001 orders a book: the reader confirms the card, picks a place and writes a
// note with the keyboard; the order is written and message 157 closes the road.
// The order command is off without a record, in a database closed to orders
// and for a reader who may not order.
TEST_F(OrderRoadTest, TheOrderCommandAndAnOrdinaryOrder) {
  EXPECT_FALSE(OrderButton()->isEnabled()) << "no record shown";
  EXPECT_FALSE(OrderButton()->accessibleName().isEmpty() && OrderButton()->text().isEmpty());
  Show("\"V=PAZK\"");
  ASSERT_TRUE(OrderButton()->isEnabled());
  EXPECT_TRUE(main_->menuItem("OrderMainMenuItem")->isEnabled());

  std::string information;
  OnceShown(registration_.get(), [&] {
    information = registration_->infoRichEdit()->toPlainText().toStdString();
    Type(registration_->regEdit(), "1001");
    QTest::keyClick(registration_->regEdit(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), registration_->notesEdit());
    Type(registration_->notesEdit(), "к пятнице");
    registration_->adressComboBox()->setCurrentIndex(0);
    registration_->regButton()->click();
  });
  OrderButton()->click();
  EXPECT_TRUE(information.starts_with("Шифр: ")) << information;
  EXPECT_EQ(Notices(), std::vector<std::string>{Message(157)});
  EXPECT_EQ(OrderCount("\"RI=1001\""), 2) << "the order at start and this one";

  // The same item again: the order exists.
  prompt_.records.clear();
  OnceShown(registration_.get(), [&] { LogInAs("1001"); });
  main_->menuItem("OrderMainMenuItem")->trigger();
  ASSERT_EQ(Notices().size(), 1u);
  EXPECT_TRUE(Notices()[0].ends_with(" - заказ уже существует")) << Notices()[0];

  main_->OpenDatabase(static_cast<int>(*FindDatabase(main_->databases(), "ATHR")));
  ASSERT_EQ(main_->openedDatabase()->name, "ATHR");
  EXPECT_FALSE(OrderButton()->isEnabled()) << "ATHR is closed to orders";
  main_->OpenDatabase(0);
  Show("\"V=PAZK\"");
  EXPECT_TRUE(OrderButton()->isEnabled());
  OnceShown(registration_.get(), [&] { LogInAs("1002"); });
  main_->registrationButton()->click();
  Show("\"V=PAZK\"");
  EXPECT_FALSE(OrderButton()->isEnabled()) << "1002 may not order";
}

// A journal: the issue dialog asks for issues; its run button waits for a key
// in the grid; too many issues are refused there and nothing is sent; two
// issues make two orders; Escape in the confirmation starts a new log-in.
TEST_F(OrderRoadTest, APeriodicalThroughTheIssueDialog) {
  Show("\"I=НМ\"");
  ASSERT_TRUE(OrderButton()->isEnabled());
  TRqstForm* issues = orders_->issueDialog();
  bool run_enabled_before_key = true;
  std::vector<std::string> notices_in_dialog;
  OnceShown(registration_.get(), [&] { LogInAs("1001"); });
  OnceShown(issues, [&] {
    EXPECT_EQ(issues->windowTitle().toStdString(), Message(105));
    EXPECT_FALSE(issues->grid()->accessibleName().isEmpty());
    run_enabled_before_key = issues->runButton()->isEnabled();
    issues->grid()->setItem(0, 1, new QTableWidgetItem("2020"));
    issues->grid()->setItem(0, 3, new QTableWidgetItem("1-999999999"));
    QTest::keyClick(issues->grid(), Qt::Key_Down);
    issues->runButton()->click();
    notices_in_dialog = Notices();
    EXPECT_TRUE(issues->isVisible()) << "the dialog stays for a smaller range";
    issues->grid()->setItem(0, 3, new QTableWidgetItem("5-6"));
    issues->runButton()->click();
  });
  OrderButton()->click();
  EXPECT_FALSE(run_enabled_before_key);
  EXPECT_EQ(notices_in_dialog, std::vector<std::string>{Message(159) + "500"});
  EXPECT_EQ(Notices().back(), Message(158) + "2");
  EXPECT_EQ(OrderCount("\"RR=1001/НМ/2020/$\""), 2);

  // The identity not confirmed: the registration starts over.
  int shown = 0;
  OnceShown(registration_.get(), [&] {
    ++shown;
    QTest::keyClick(registration_.get(), Qt::Key_Escape);
    OnceShown(registration_.get(), [&] {
      ++shown;
      EXPECT_EQ(registration_->windowTitle().toStdString(), Message(198));
      LogInAs("1001");
    });
  });
  OrderButton()->click();
  EXPECT_EQ(shown, 2);
}

// A retro-fund order from the service menu: the reader confirms, describes the
// item in the worksheet without its title, is sent back by the check format,
// adds the title and orders; the year still missing is only a warning. The
// order holds the description; a second order is begun and cancelled.
TEST_F(OrderRoadTest, ARetroFundOrderThroughTheWorksheetAndItsCheck) {
  QAction* command = main_->menuItem("RetroOrderMainMenuItem");
  ASSERT_NE(command, nullptr);
  EXPECT_EQ(command->text().toStdString(), "Заказ по РЕТРОФОНДУ");
  EXPECT_TRUE(command->isEnabled());
  TWSSForm* worksheet = orders_->worksheetForm();
  std::string information;
  std::vector<std::string> shown_values;
  std::vector<std::string> notices_before_second;
  OnceShown(registration_.get(), [&] {
    information = registration_->infoRichEdit()->toPlainText().toStdString();
    LogInAs("1001");
  });
  OnceShown(worksheet, [&] {
    shown_values.push_back(worksheet->Value(0));
    TypeText(worksheet->textEditor(), "Б-7");
    QTest::keyClick(worksheet->textEditor(), Qt::Key_Tab);
    OnceShown(worksheet, [&] {
      notices_before_second = Notices();
      shown_values.push_back(worksheet->Value(0));
      QTest::keyClick(worksheet->textEditor(), Qt::Key_Down);
      QTest::keyClick(worksheet->textEditor(), Qt::Key_Down);
      TypeText(worksheet->textEditor(), "Война и мир");
      worksheet->okButton()->click();
      // "Create another?" Yes: the worksheet opens on a new record, and is cancelled.
      OnceShown(worksheet, [&] {
        shown_values.push_back(worksheet->Value(0));
        worksheet->cancelButton()->click();
      });
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
  });
  prompt_.answers = {true};
  command->trigger();

  EXPECT_EQ(information, "ЗАКАЗ ПО РЕТРОФОНДУ");
  EXPECT_EQ(shown_values, (std::vector<std::string>{"", "Б-7", ""}));
  const std::vector<std::string> refused{"Не указано заглавие издания Не указан год издания", Message(640)};
  EXPECT_EQ(notices_before_second, refused);
  ASSERT_EQ(prompt_.records.size(), 4u);
  EXPECT_EQ(prompt_.records[0].caption, Message(296));
  EXPECT_EQ(prompt_.records[2].text, "Не указан год издания");
  EXPECT_EQ(prompt_.records[3].text, Message(157) + ". Хотите создать еще один заказ по РЕТРОФОНДУ?");
  EXPECT_TRUE(prompt_.records[3].question);

  ASSERT_EQ(orders_->composer().written().size(), 1u);
  const AnswerList& order = orders_->composer().written()[0];
  auto field = [&order](int tag) { return RecFieldValue(order, RecFindField(order, tag, 1)); };
  EXPECT_EQ(field(200), "^AБ-7^CВойна и мир");
  EXPECT_EQ(field(100), "ЗАКАЗ ПО РЕТРОФОНДУ");
  EXPECT_EQ(field(903), "Б-7");
  EXPECT_EQ(field(30), "1001");
  EXPECT_EQ(OrderCount("\"RI=1001\""), 2) << "the order at start and this one";
}

// The print wish: the reader ticks the printout in the confirmation, and once the
// order is written the print window prints its slip at once in the order
// database's printout format, before the notice. No printer is installed: the
// reader agrees to a PDF file, read back here.
TEST_F(OrderRoadTest, AnOrderWishedPrintedIsPrintedInTheOrderFormat) {
  QProcess pdftotext;
  const std::string pdf = work_.path().toStdString() + "/slip.pdf";
  TPrintForm print(*workstation_, main_.get());
  print.SetPrinterCheck([] { return false; });
  int files_asked = 0;
  print.SetSaveDialog([&](const ExportSaveDialog&) {
    ++files_asked;
    return pdf;
  });
  main_->SetCompanions({splash_.get(), connect_.get(), wait_.get(), nullptr, registration_.get(), nullptr, nullptr,
                        orders_.get(), &print});
  Show("\"V=PAZK\"");
  OnceShown(registration_.get(), [&] {
    Type(registration_->regEdit(), "1001");
    QTest::keyClick(registration_->regEdit(), Qt::Key_Return);
    Type(registration_->notesEdit(), "к пятнице");
    ASSERT_TRUE(registration_->printCheckBox()->isEnabled());
    EXPECT_FALSE(registration_->printCheckBox()->isChecked());
    registration_->printCheckBox()->setFocus();
    QTest::keyClick(registration_->printCheckBox(), Qt::Key_Space);
    registration_->regButton()->click();
  });
  int browser_mode = -1;
  OnceShown(print.printBrowser(), [&] { browser_mode = print.printBrowser()->mode(); });
  prompt_.answers = {true};  // no printer: a PDF file
  OrderButton()->click();

  EXPECT_EQ(browser_mode, TPrintWebBrowserForm::kPrintAtOnce);
  EXPECT_FALSE(print.printBrowser()->isVisible());
  EXPECT_EQ(files_asked, 1);
  ASSERT_FALSE(Notices().empty());
  EXPECT_EQ(Notices().back(), Message(157));
  ASSERT_EQ(orders_->composer().written().size(), 1u);
  const AnswerList& order = orders_->composer().written()[0];
  const std::string code = RecFieldValue(order, RecFindField(order, 903, 1));
  pdftotext.start("pdftotext", {"-layout", QString::fromStdString(pdf), "-"});
  if (!pdftotext.waitForFinished(60000)) GTEST_SKIP() << "pdftotext is not installed";
  const std::string text = QString::fromUtf8(pdftotext.readAllStandardOutput()).toStdString();
  EXPECT_NE(text.find("Требование на издание"), std::string::npos) << text;
  EXPECT_NE(text.find("Читатель: 1001"), std::string::npos) << text;
  EXPECT_NE(text.find("Шифр: " + code), std::string::npos) << text;
  EXPECT_NE(text.find("Примечание: к пятнице"), std::string::npos) << text;
}

}  // namespace
}  // namespace talum
