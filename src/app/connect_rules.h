#pragma once
// The rules of the connection dialog and of the log-in loop around it (the
// registration itself and its result codes are net/session.h).

#include <string>
#include <string_view>

#include "station/message_catalogue.h"

namespace talum {

// This client registers as workstation "R".
inline constexpr std::string_view kReaderWorkstation = "R";

// Message 987, " - " and the server address.
std::string ConnectCaption(const MessageCatalogue& catalogue, std::string_view server_ip);

// With both a user name and a password configured the dialog registers at once.
bool RegistersWithoutInput(std::string_view user, std::string_view password);

// What the start sequence does when the dialog has closed with `modal_result`.
enum class LoginLoopStep {
  kContinue,      // registered: start-up goes on
  kCloseProgram,  // the cancel button: the program ends without a question
  kAskAgain,      // anything else: message 1238 and 143, Yes shows the dialog again
};
LoginLoopStep AfterConnectDialog(int modal_result);

// Message 1238 followed directly by message 143.
std::string LoginRetryQuestion(const MessageCatalogue& catalogue);

}  // namespace talum
