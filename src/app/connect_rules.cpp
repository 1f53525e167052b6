/*
 * Holds the dialog's caption text, the test for registering without input, the mapping from the
 * dialog's result to the next start-up step, and the retry question text.
 */
#include "app/connect_rules.h"

#include "net/session.h"
#include "station/message_numbers.h"

namespace talum {

// The address is appended unchanged, so an empty address leaves a trailing " - ".
std::string ConnectCaption(const MessageCatalogue& catalogue, std::string_view server_ip) {
  std::string caption = catalogue.Message(msg::kConnectCaption);
  caption += " - ";
  caption += server_ip;
  return caption;
}

bool RegistersWithoutInput(std::string_view user, std::string_view password) {
  return !user.empty() && !password.empty();
}

// Only `kModalRegistered` continues and only `kModalCancelled` ends the program. `kModalFailed`,
// the initial 0 and any other value lead to another question.
LoginLoopStep AfterConnectDialog(int modal_result) {
  switch (modal_result) {
    case kModalRegistered:
      return LoginLoopStep::kContinue;
    case kModalCancelled:
      return LoginLoopStep::kCloseProgram;
    default:
      return LoginLoopStep::kAskAgain;
  }
}

// The two messages are joined with no separator between them.
std::string LoginRetryQuestion(const MessageCatalogue& catalogue) {
  return catalogue.Message(msg::kRegistrationFailed) + catalogue.Message(msg::kTryAgain);
}

}  // namespace talum
