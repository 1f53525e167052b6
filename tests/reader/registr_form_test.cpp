// The registration window against a real talumd serving the demo library:
// log-in mode (only a reader who passes closes it), confirmation mode (places,
// wrong identifiers), and the main window asking a reader to register at start
// and from its registration command.
#include "reader/registr_form.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include <functional>
#include <regex>

#include "records/code_page.h"
#include "station/database_menus.h"
#include "card_main_window_test.h"
#include "modal_steps.h"
#include "reader_profile_test.h"

namespace talum {
namespace {

using testing::WhileModal;

void Type(QLineEdit* edit, const QString& text) {
  edit->clear();
  QTest::keyClicks(edit, text);
}

class RegistrFormTest : public testing::ReaderProfileTest {
 protected:
  void SetUp() override {
    ReaderProfileTest::SetUp();
    if (Stopped()) return;
    form_ = std::make_unique<TRegistrForm>(*workstation_);
  }

  std::unique_ptr<TRegistrForm> form_;
};

// Escape does not end a log-in (nor does the close button, whose close the
// offscreen platform cannot send); unknown and blocked
// readers keep it open; a reader who passes closes it and becomes the reader
// of the visit.
TEST_F(RegistrFormTest, LogInModeClosesOnlyForAReaderWhoPasses) {
  bool visible_after_escape = false;
  bool buttons_enabled_when_empty = true;
  bool buttons_enabled_when_typed = false;
  std::vector<std::string> notices_before_pass;
  const bool logged_in = WhileModal(*form_, [&] {
    EXPECT_EQ(form_->windowTitle().toStdString(), Message(198));
    EXPECT_EQ(form_->regButton()->text().toStdString(), Message(199));
    EXPECT_EQ(form_->height(), 120);
    EXPECT_FALSE(form_->notesEdit()->isVisible());
    buttons_enabled_when_empty = form_->regButton()->isEnabled() || form_->readerInfoButton()->isEnabled() ||
                                 form_->requestInfoButton()->isEnabled();
    QTest::keyClick(form_.get(), Qt::Key_Escape);
    visible_after_escape = form_->isVisible();

    Type(form_->regEdit(), "9999");
    buttons_enabled_when_typed = form_->regButton()->isEnabled() && form_->readerInfoButton()->isEnabled() &&
                                 form_->requestInfoButton()->isEnabled();
    form_->regButton()->click();
    Type(form_->regEdit(), "1003");
    QTest::keyClick(form_->regEdit(), Qt::Key_Return);
    EXPECT_EQ(form_->focusWidget(), form_->regButton()) << "Enter moves on to the action button";
    form_->regButton()->click();
    notices_before_pass = Notices();
    Type(form_->regEdit(), "1002");
    form_->regButton()->click();
  }, [&] { return form_->LogInReader(); });

  EXPECT_FALSE(buttons_enabled_when_empty);
  EXPECT_TRUE(buttons_enabled_when_typed);
  EXPECT_TRUE(visible_after_escape);
  EXPECT_EQ(notices_before_pass, (std::vector<std::string>{Message(172), Message(940)}));
  ASSERT_TRUE(logged_in);
  EXPECT_FALSE(form_->isVisible());
  const ReaderState& reader = workstation_->reader();
  EXPECT_EQ(reader.identifier, "1002");
  EXPECT_TRUE(std::regex_match(reader.stamp, std::regex("[0-9]{12}"))) << reader.stamp;
  EXPECT_FALSE(reader.may_order) << "overdue books";
  EXPECT_EQ(reader.description, "Смирнова Анна Викторовна (преподаватель)");
}

// The information buttons run the check and leave the window open.
TEST_F(RegistrFormTest, InformationButtonsRunTheCheckAndStay) {
  int information = 0;
  int orders = 0;
  QObject::connect(form_.get(), &TRegistrForm::readerInformationRequested, [&] { ++information; });
  QObject::connect(form_.get(), &TRegistrForm::readerOrdersRequested, [&] { ++orders; });
  bool still_open = false;
  WhileModal(*form_, [&] {
    Type(form_->regEdit(), "1003");
    form_->readerInfoButton()->click();
    Type(form_->regEdit(), "1001");
    form_->readerInfoButton()->click();
    form_->requestInfoButton()->click();
    still_open = form_->isVisible();
    form_->regButton()->click();
  }, [&] { return form_->LogInReader(); });
  EXPECT_TRUE(still_open);
  EXPECT_EQ(information, 1) << "not for the blocked reader";
  EXPECT_EQ(orders, 1);
  EXPECT_EQ(Notices(), std::vector<std::string>{Message(940)});
}

// Before an order: places named by the copy information come first, the
// place chosen before stays chosen, the third wrong identifier cancels.
TEST_F(RegistrFormTest, ConfirmationModePlacesAndWrongIdentifiers) {
  AnswerList menu;
  for (const char* line : {"АБ", "Абонемент", "ЧЗ", "Читальный зал", "*****"}) menu.push_back({Utf8ToAnsi(line), 0});
  form_->SetPlaceMenu(menu);
  workstation_->reader().identifier = "1001";
  form_->adressComboBox()->setCurrentIndex(1);
  form_->regEdit()->setText("1001");  // left from the log-in

  std::vector<std::string> places;
  const bool confirmed = WhileModal(*form_, [&] {
    EXPECT_EQ(form_->windowTitle().toStdString(), Message(80));
    EXPECT_EQ(form_->regButton()->text().toStdString(), Message(201));
    EXPECT_EQ(form_->height(), 325);
    EXPECT_TRUE(form_->notesEdit()->isVisible());
    EXPECT_TRUE(form_->printCheckBox()->isEnabled()) << "PRINTREQUEST=1";
    EXPECT_TRUE(form_->regEdit()->text().isEmpty()) << "the reader types the card again";
    EXPECT_FALSE(form_->regButton()->isEnabled());
    for (int i = 0; i < form_->adressComboBox()->count(); ++i)
      places.push_back(form_->adressComboBox()->itemText(i).toStdString());
    EXPECT_EQ(form_->adressComboBox()->currentText().toStdString(), "ЧЗ - Читальный зал");
    EXPECT_EQ(form_->infoRichEdit()->toPlainText().toStdString(), "Экземпляры: 2\nсвободны: 1");
    Type(form_->regEdit(), "1001");
    QTest::keyClick(form_->regEdit(), Qt::Key_Return);
    EXPECT_EQ(form_->focusWidget(), form_->notesEdit());
    form_->regButton()->click();
  }, [&] { return form_->ConfirmReader({"Экземпляры: 2", "свободны: 1", "*****", "ПЕР - Зал периодики",
                                        "ЧЗ - Читальный зал"}); });
  EXPECT_TRUE(confirmed);
  EXPECT_EQ(places, (std::vector<std::string>{"ПЕР - Зал периодики", "АБ - Абонемент", "ЧЗ - Читальный зал"}));

  const bool cancelled = !WhileModal(*form_, [&] {
    for (const char* wrong : {"1", "2", "3"}) {
      Type(form_->regEdit(), wrong);
      form_->regButton()->click();
    }
  }, [&] { return form_->ConfirmReader({"Заказ"}); });
  EXPECT_TRUE(cancelled);
  EXPECT_EQ(Notices(), std::vector<std::string>(3, Message(173)));
  EXPECT_EQ(form_->adressComboBox()->count(), 2) << "without copy places, the menu's";
}

// The main window with its registration window, as the program creates them.
class ReaderAtStartTest : public testing::CardMainWindowTest {
 protected:
  void OnceShown(std::function<void()> steps) { testing::OnceShown(registration_.get(), std::move(steps)); }
};

TEST_F(ReaderAtStartTest, TheStartAsksAReaderToRegisterAndTheCommandChangesReaders) {
  bool main_shown_behind = false;
  Start([&] {
    main_shown_behind = main_->isVisible() && main_->openedDatabase().has_value();
    LogInAs("1001");
  });
  ASSERT_TRUE(main_->started());
  EXPECT_TRUE(main_shown_behind) << "the database is open before the reader registers";
  EXPECT_EQ(workstation_->reader().identifier, "1001");
  EXPECT_TRUE(workstation_->reader().may_order);
  const std::string first_stamp = workstation_->reader().stamp;
  EXPECT_TRUE(main_->menuItem("DBRegistrMainMenuItem")->isVisible());
  EXPECT_EQ(main_->menuItem("DBRegistrMainMenuItem")->text().toStdString(), workstation_->Message(56));
  EXPECT_EQ(reader_changes_, 0);

  // The same reader again: the visit goes on. The card of the last log-in is
  // not offered to whoever comes next.
  bool card_offered = true;
  OnceShown([&] {
    card_offered = !registration_->regEdit()->text().isEmpty();
    LogInAs("1001");
  });
  main_->menuItem("DBRegistrMainMenuItem")->trigger();
  EXPECT_FALSE(card_offered);
  EXPECT_EQ(reader_changes_, 0);
  EXPECT_EQ(workstation_->reader().stamp, first_stamp);

  // Another reader: a new visit on the default database.
  main_->OpenDatabase(static_cast<int>(*FindDatabase(main_->databases(), "ATHR")));
  ASSERT_EQ(main_->openedDatabase()->name, "ATHR");
  OnceShown([&] { LogInAs("1002"); });
  main_->registrationButton()->click();
  EXPECT_EQ(reader_changes_, 1);
  EXPECT_EQ(workstation_->reader().identifier, "1002");
  EXPECT_FALSE(workstation_->reader().may_order);
  EXPECT_EQ(main_->openedDatabase()->name, "CAT");
  EXPECT_FALSE(closed_);
}

// Closing the registration window (as the inactivity reset does) keeps the
// reader of the visit while that reader still passes the check.
TEST_F(ReaderAtStartTest, ClosedRegistrationKeepsAReaderWhoStillPasses) {
  Start([&] { LogInAs("1001"); });
  ASSERT_TRUE(main_->started());
  OnceShown([&] { registration_->close(); });
  main_->registrationButton()->click();
  EXPECT_FALSE(closed_);
  EXPECT_EQ(workstation_->reader().identifier, "1001");
  EXPECT_EQ(reader_changes_, 0);
}

TEST_F(ReaderAtStartTest, UniversalReaderRegistersNobody) {
  talumd_.UseUniversalReader();
  Start();
  ASSERT_TRUE(main_->started());
  EXPECT_TRUE(workstation_->reader().identifier.empty());
  EXPECT_FALSE(main_->menuItem("DBRegistrMainMenuItem")->isVisible());
}

}  // namespace
}  // namespace talum
