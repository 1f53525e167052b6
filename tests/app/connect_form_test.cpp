// The connection dialog against a scripted server: what each log-in result
// code does to the dialog.
#include "app/connect_form.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "station/message_numbers.h"
#include "station/profile_keys.h"
#include "station/wait_form.h"
#include "loopback_server.h"
#include "net/session.h"
#include "recording_prompt.h"
#include "script_server.h"
#include "test_workstation.h"

namespace talum {
namespace {

class ConnectFormTest : public ::testing::Test {
 protected:
  explicit ConnectFormTest(std::string user = "reader", std::string password = "reader")
      : workstation_(testing::TestStartupFiles(server_.Port(), user, password), prompt_) {}

  // Shows the dialog (it registers by itself when both values are configured)
  // and waits until it has closed or said something.
  void ShowAndWait() {
    form_.show();
    if (!QTest::qWaitFor([&] { return !form_.isVisible() || !prompt_.records.empty(); }, 5000))
      ADD_FAILURE() << "the connection dialog neither closed nor said anything";
  }

  testing::LoopbackServer server_;
  testing::RecordingPrompt prompt_;
  Workstation workstation_;
  TWaitForm wait_form_{workstation_.engine(), {2000, 5000}};
  TConnectForm form_{workstation_};
};

TEST_F(ConnectFormTest, ConfiguredUserRegistersWithoutInputAndFillsTheProfile) {
  server_.AddAnswer({"0", "", "[MAIN]", "BlockSocket=1", "[Main]", "DefaultDB=CAT"});  // line 1 is skipped
  ShowAndWait();
  EXPECT_FALSE(form_.isVisible());
  EXPECT_EQ(form_.lastResult(), kModalRegistered);
  EXPECT_TRUE(Read(workstation_.profile(), profile::kBlockSocket));
  EXPECT_EQ(Read(workstation_.profile(), profile::kDefaultDb), "CAT");
  EXPECT_TRUE(prompt_.records.empty());
  EXPECT_EQ(form_.windowTitle().toStdString(), workstation_.Message(msg::kConnectCaption) + " - 127.0.0.1");

  ASSERT_EQ(server_.Requests().size(), 1u);
  const auto lines = testing::RequestLines(server_.Requests()[0]);
  EXPECT_EQ(lines[0], "R");
  EXPECT_EQ(lines[1], "A");
  EXPECT_EQ(lines[3], "1") << "registration goes out with sequence number 1";
}

// -3338 and -3336 close the dialog with 2 after their error box; -3333 keeps it
// open with empty fields; any other code also unregisters the user first.
TEST_F(ConnectFormTest, ResultCodesOfTheLogIn) {
  struct Case {
    const char* code;
    int message;
    bool closes;
    bool unregisters;
  };
  const Case cases[] = {
      {"-3338", msg::kClientLimit, true, false},
      {"-3336", msg::kAccessDenied, true, false},
      {"-3333", msg::kUserUnknown, false, false},
      {"-1", msg::kRegistrationFailed, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    prompt_.records.clear();
    const size_t requests_before = server_.Requests().size();
    server_.AddAnswer({c.code});
    if (c.unregisters) server_.AddAnswer({"0"});
    ShowAndWait();
    QTest::qWait(50);

    ASSERT_EQ(prompt_.records.size(), 1u);
    EXPECT_EQ(prompt_.records[0].caption, workstation_.Message(msg::kAttention));
    EXPECT_EQ(prompt_.records[0].text, workstation_.Message(c.message));
    EXPECT_EQ(prompt_.records[0].icon, PromptIcon::kError);
    EXPECT_EQ(form_.isVisible(), !c.closes);
    if (c.closes) {
      EXPECT_EQ(form_.lastResult(), kModalFailed);
    } else {
      EXPECT_TRUE(form_.userEdit()->text().isEmpty());
      EXPECT_TRUE(form_.passwordEdit()->text().isEmpty());
      EXPECT_TRUE(form_.userEdit()->hasFocus() || !form_.isActiveWindow());
    }
    const auto requests = server_.Requests();
    ASSERT_EQ(requests.size(), requests_before + (c.unregisters ? 2 : 1));
    if (c.unregisters) {
      const auto lines = testing::RequestLines(requests.back());
      EXPECT_EQ(lines[1], "B");
      EXPECT_EQ(testing::RequestParameters(requests.back()), std::vector<std::string>{"reader"});
    }
    if (!c.closes) {
      form_.cancelButton()->click();
      EXPECT_EQ(form_.lastResult(), kModalCancelled);
    }
  }
}

class ConnectFormWithoutPasswordTest : public ConnectFormTest {
 protected:
  ConnectFormWithoutPasswordTest() : ConnectFormTest("reader", "") {}
};

// Without a configured password the dialog waits; OK with an empty user name
// does nothing; Enter in the user field moves to the password, Enter there is OK.
TEST_F(ConnectFormWithoutPasswordTest, WaitsForInputAndEnterMovesOn) {
  server_.AddAnswer({"0", "", "[MAIN]"});
  form_.show();
  QTest::qWait(50);
  EXPECT_TRUE(form_.isVisible());
  EXPECT_TRUE(server_.Requests().empty());

  form_.userEdit()->clear();
  form_.okButton()->click();
  EXPECT_TRUE(form_.isVisible());
  EXPECT_TRUE(server_.Requests().empty());

  form_.activateWindow();
  form_.userEdit()->setFocus();
  QTest::keyClicks(form_.userEdit(), "reader");
  QTest::keyClick(form_.userEdit(), Qt::Key_Return);
  EXPECT_TRUE(form_.passwordEdit()->hasFocus() || !form_.isActiveWindow());
  QTest::keyClicks(form_.passwordEdit(), "reader");
  QTest::keyClick(form_.passwordEdit(), Qt::Key_Return);
  EXPECT_EQ(form_.lastResult(), kModalRegistered);
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(testing::RequestParameters(server_.Requests()[0]), (std::vector<std::string>{"reader", "reader"}));
}

}  // namespace
}  // namespace talum
