/*
 * Checks the pure connection rules that need no server: the dialog caption and retry question
 * built from a message catalogue, whether log-in starts without input, and which step the log-in
 * loop takes for each result of the connection dialog.
 */
#include "app/connect_rules.h"

#include <gtest/gtest.h>

#include "net/session.h"

namespace talum {
namespace {

// A 1300-line catalogue with only three lines filled; the leading space of " Повторить?" is what
// separates the two sentences of the retry question.
MessageCatalogue Catalogue() {
  std::vector<std::string> lines(1300);
  lines[143] = " Повторить?";
  lines[987] = "Подключение";
  lines[1238] = "Не удалось.";
  return MessageCatalogue(std::move(lines));
}

TEST(ConnectRulesTest, CaptionAndQuestionComeFromTheCatalogue) {
  EXPECT_EQ(ConnectCaption(Catalogue(), "10.0.0.5"), "Подключение - 10.0.0.5");
  EXPECT_EQ(LoginRetryQuestion(Catalogue()), "Не удалось. Повторить?");
}

// Either empty value, user or password, means the dialog waits for input.
TEST(ConnectRulesTest, RegistersAtOnceOnlyWithBothValues) {
  EXPECT_TRUE(RegistersWithoutInput("reader", "secret"));
  EXPECT_FALSE(RegistersWithoutInput("reader", ""));
  EXPECT_FALSE(RegistersWithoutInput("", "secret"));
}

// Only a cancel ends the program; a failure and a plain close (0) both lead to asking again.
TEST(ConnectRulesTest, LoopStepByModalResult) {
  EXPECT_EQ(AfterConnectDialog(kModalRegistered), LoginLoopStep::kContinue);
  EXPECT_EQ(AfterConnectDialog(kModalCancelled), LoginLoopStep::kCloseProgram);
  EXPECT_EQ(AfterConnectDialog(kModalFailed), LoginLoopStep::kAskAgain);
  EXPECT_EQ(AfterConnectDialog(0), LoginLoopStep::kAskAgain) << "the window was closed";
}

}  // namespace
}  // namespace talum
