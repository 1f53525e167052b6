// The event-loop transport and the waiting window against a server in the same
// event loop: the interface keeps running during an exchange, the window shows
// only after the waiting delay, the abort button, the keep-alive timer.
#include "station/wait_form.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "loopback_server.h"
#include "net/blocking_transport.h"
#include "net/commands.h"
#include "net/protocol.h"
#include "recording_prompt.h"
#include "script_server.h"

namespace talum {
namespace {

constexpr int kClientId = 4242;

class WaitFormTest : public ::testing::Test {
 protected:
  WaitFormTest() {
    engine_.SetServer("127.0.0.1", server_.Port(), "R");
    engine_.SetCredentials("reader", "secret");
  }

  testing::LoopbackServer server_;
  testing::RecordingPrompt prompt_;
  BlockingTransport blocking_{{2000, 5000}};
  ExchangeEngine engine_{blocking_, prompt_, kClientId};
  TWaitForm form_{engine_, {2000, 5000}};
  AnswerList answer_;
};

// Timers run during the exchange, while the window it started from takes no
// command: a click on its button does nothing, a shortcut does not run.
TEST_F(WaitFormTest, ExchangeRunsInTheEventLoopAndTheWindowTakesNoCommand) {
  QWidget window;
  auto* button = new QPushButton("Искать", &window);
  auto* shortcut = new QAction(&window);
  shortcut->setShortcut(QKeySequence("Alt+5"));
  window.addAction(shortcut);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  int clicks = 0, triggers = 0;
  QObject::connect(button, &QPushButton::clicked, [&] { ++clicks; });
  QObject::connect(shortcut, &QAction::triggered, [&] { ++triggers; });
  server_.AddAnswer({"0", "17"}, 300);
  int ticks = 0;
  QTimer ticker;
  QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
  ticker.start(20);
  QTimer::singleShot(100, [&] {
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::keyClick(&window, Qt::Key_5, Qt::AltModifier);
  });

  ASSERT_EQ(NoOperation(engine_, answer_), kExchangeOk);
  EXPECT_EQ(answer_, (AnswerList{{"0", 0}, {"17", 0}}));
  EXPECT_GE(ticks, 5) << "timers run while the exchange waits";
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(triggers, 0);
  EXPECT_EQ(form_.timesShown(), 0) << "3 seconds by default";
  ASSERT_EQ(server_.Requests().size(), 1u);
  EXPECT_EQ(testing::RequestLines(server_.Requests()[0])[1], "N");
  // Past the double-click time after the click the wait dropped.
  QTest::qWait(QApplication::doubleClickInterval() + 50);
  QTest::mouseClick(button, Qt::LeftButton);
  EXPECT_EQ(clicks, 1) << "the window takes commands again";
}

// What is typed during an exchange is held and given, in order, to the control
// with the focus when the exchange has returned: Ctrl+A selects what the word
// typed after it replaces, a Tab moves on between the letters, and Esc is the
// abort button.
TEST_F(WaitFormTest, KeysTypedDuringTheExchangeReachTheirControlsAfterIt) {
  QWidget window;
  auto* first = new QLineEdit(&window);
  auto* second = new QLineEdit(&window);
  second->move(0, 40);
  window.show();
  QApplication::setActiveWindow(&window);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  first->setText("old");
  first->setFocus();
  server_.AddAnswer({"0"}, 300);
  QTimer::singleShot(100, [&] {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(QApplication::focusWidget(), "ab");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "cd");
  });
  bool empty_during_wait = false;
  QTimer::singleShot(200, [&] { empty_during_wait = first->text() == "old" && second->text().isEmpty(); });

  ASSERT_EQ(NoOperation(engine_, answer_), kExchangeOk);
  EXPECT_TRUE(empty_during_wait) << "held while the exchange runs";
  ASSERT_TRUE(QTest::qWaitFor([&] { return second->text() == "cd"; }, 2000)) << second->text().toStdString();
  EXPECT_EQ(first->text(), "ab");
  EXPECT_EQ(QApplication::focusWidget(), second);
  QTest::keyClicks(second, "e");
  EXPECT_EQ(second->text(), "cde") << "later keys come after the held ones";

  // Esc in the window during an exchange: an abort message, as the button sends.
  server_.AddSilence();
  server_.AddAnswer({"0"});
  prompt_.answers = {true};
  for (int press = 1; press <= 3; ++press) {
    QTimer::singleShot(200 * press, [&] { QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape); });
  }
  ASSERT_EQ(NoOperation(engine_, answer_), kExchangeOk);
  QTest::qWait(200);
  EXPECT_EQ(server_.AbortMessages().size(), 3u);
}

// The window appears at the first tick after the delay, and only then.
TEST_F(WaitFormTest, WaitingWindowAppearsOnlyAfterTheDelay) {
  struct Case {
    int answer_after_ms;
    int times_shown;
  };
  // Wide margins around the one-second delay: timers run late on a busy machine.
  for (const Case& c : {Case{300, 0}, Case{2500, 1}}) {
    form_.SetWaitingDelay(1);
    server_.AddAnswer({"0"}, c.answer_after_ms);
    bool visible_late = false;
    int progress_late = 0;
    QObject checks;  // ends this case's pending check with the case
    QTimer::singleShot(2000, &checks, [&] {
      visible_late = form_.isVisible();
      progress_late = form_.progressBar()->value();
    });
    ASSERT_EQ(NoOperation(engine_, answer_), kExchangeOk) << c.answer_after_ms;
    EXPECT_EQ(form_.timesShown(), c.times_shown) << c.answer_after_ms;
    EXPECT_FALSE(form_.isVisible()) << "hidden again when the answer is in";
    if (c.times_shown > 0) {
      EXPECT_TRUE(visible_late);
      EXPECT_GT(progress_late, 0);
    }
  }
}

// First click: abort message ending in "0", the wait goes on; second: "1";
// third: "1" and the wait ends with the connection-lost question. A Yes sends
// the request again with the next sequence number.
TEST_F(WaitFormTest, AbortButtonSendsAMessagePerClickAndEndsTheWaitOnTheThird) {
  server_.AddSilence();
  server_.AddAnswer({"0"});
  prompt_.answers = {true};
  // Shortly after each of the first two clicks: still waiting, nothing asked.
  std::vector<bool> waiting_after_click;
  for (int click = 1; click <= 3; ++click) {
    QTimer::singleShot(250 * click, [&] { form_.abortButton()->click(); });
    if (click < 3) {
      QTimer::singleShot(250 * click + 100, [&] {
        waiting_after_click.push_back(form_.transport().Waiting() && prompt_.records.empty());
      });
    }
  }

  ASSERT_EQ(NoOperation(engine_, answer_), kExchangeOk);

  EXPECT_EQ(waiting_after_click, (std::vector<bool>{true, true}));
  QTest::qWait(200);  // the last abort message reaches the server
  const auto& aborts = server_.AbortMessages();
  ASSERT_EQ(aborts.size(), 3u);
  EXPECT_TRUE(aborts[0].ends_with("\n\n\n\n0"));
  EXPECT_TRUE(aborts[1].ends_with("\n\n\n\n1"));
  EXPECT_TRUE(aborts[2].ends_with("\n\n\n\n1"));
  const auto lines = testing::RequestLines(aborts[0]);
  ASSERT_GE(lines.size(), 6u);
  EXPECT_EQ(lines[0], "R");
  EXPECT_EQ(lines[2], "4242");
  EXPECT_EQ(lines[3], "1");
  EXPECT_EQ(lines[5], "reader");
  // The length counts the letter line and the header lines, not the last line.
  const size_t lf = aborts[0].find('\n');
  EXPECT_EQ(std::stoul(aborts[0].substr(0, lf)), aborts[0].size() - lf - 1 - 2);
  EXPECT_EQ(aborts[0].substr(lf + 1, 2), "N\n");

  ASSERT_EQ(prompt_.records.size(), 1u);
  EXPECT_EQ(prompt_.records[0].caption, "Внимание!");
  EXPECT_EQ(prompt_.records[0].text,
            "Связь с сервером ТАЛУМ64 прервана. Следует повторить обращение к серверу");
  ASSERT_EQ(server_.Requests().size(), 2u);
  const auto retried = testing::RequestLines(server_.Requests()[1]);
  EXPECT_EQ(retried[3], "2");
  EXPECT_EQ(retried[8], "1");
}

TEST_F(WaitFormTest, DecliningTheRetryAsksTheProgramToEnd) {
  server_.AddSilence();
  bool termination = false;
  QObject::connect(&form_, &TWaitForm::terminationRequested, [&] { termination = true; });
  for (int click = 1; click <= 3; ++click)
    QTimer::singleShot(100 * click, [&] { form_.abortButton()->click(); });
  EXPECT_EQ(NoOperation(engine_, answer_), kExchangeFailed);
  EXPECT_TRUE(termination);
  EXPECT_TRUE(engine_.Host().empty());
}

TEST_F(WaitFormTest, RefusedConnectionFailsWithoutAQuestion) {
  engine_.SetServer("127.0.0.1", testing::ClosedPort(), "R");
  EXPECT_EQ(NoOperation(engine_, answer_), kExchangeFailed);
  EXPECT_TRUE(answer_.empty());
  EXPECT_TRUE(prompt_.records.empty());
}

// A command started while another waits returns 7 at once and sends nothing.
TEST_F(WaitFormTest, SecondCommandDuringAWaitIsBusy) {
  server_.AddAnswer({"0"}, 300);
  int nested = 0;
  QTimer::singleShot(100, [&] {
    AnswerList other;
    nested = NoOperation(engine_, other);
  });
  ASSERT_EQ(NoOperation(engine_, answer_), kExchangeOk);
  EXPECT_EQ(nested, kBusy);
  EXPECT_EQ(server_.Requests().size(), 1u);
}

// Every attempt restarts the keep-alive timer; when it fires, command N goes out.
TEST_F(WaitFormTest, KeepAliveTimerSendsNoOperation) {
  form_.SetKeepAliveMinutes(15);
  EXPECT_FALSE(form_.keepAliveTimer()->isActive()) << "off until the first exchange";
  for (int i = 0; i < 4; ++i) server_.AddAnswer({"0"});
  ASSERT_EQ(NoOperation(engine_, answer_), kExchangeOk);
  EXPECT_TRUE(form_.keepAliveTimer()->isActive());
  EXPECT_EQ(form_.keepAliveTimer()->interval(), 15 * 60000);

  form_.keepAliveTimer()->start(50);  // a minute is too long for a test
  EXPECT_TRUE(QTest::qWaitFor([&] { return server_.Requests().size() >= 2; }, 2000));
  form_.SetKeepAliveMinutes(0);
  EXPECT_FALSE(form_.keepAliveTimer()->isActive());
  ASSERT_GE(server_.Requests().size(), 2u);
  EXPECT_EQ(testing::RequestLines(server_.Requests()[1])[1], "N");
}

}  // namespace
}  // namespace talum
