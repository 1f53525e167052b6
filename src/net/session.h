#pragma once
// Registration and unregistration: what the connection dialog does with the
// answer to command A, and the clean-up when the program ends.

#include <string>
#include <string_view>

#include "net/exchange_engine.h"
#include "net/return_codes.h"

namespace talum {

// Modal results of the connection dialog.
constexpr int kModalRegistered = 1;
constexpr int kModalFailed = 2;
constexpr int kModalCancelled = 3;

// What the dialog does after OK.
enum class LoginStep {
  kIgnored,     // empty user name: nothing happens
  kRegistered,  // close with kModalRegistered; `profile` holds the INI text
  kFailed,      // close with kModalFailed (after the error box, if any)
  kStayOpen,    // show the error box, stay open for another try
};

// What the error box of a failed log-in tells; the workstation's message list
// gives each its text.
enum class LoginProblem {
  kNone,
  kUserUnknown,         // -3333: unknown user or wrong password
  kAccessDenied,        // -3336
  kClientLimit,         // -3338: the server serves as many clients as it may
  kRegistrationFailed,  // any other code, or an answer that is no number
};

struct LoginOutcome {
  LoginStep step = LoginStep::kIgnored;
  int return_code = 0;       // the code of the answer, when one was read
  LoginProblem problem = LoginProblem::kNone;  // the error box to show, if any
  bool clear_fields = false; // empty both fields and focus the user name
  std::string profile;       // the workstation profile, an INI text
};

// Registers (command A) and interprets the answer as the dialog does: 0 gives the
// profile; -3338 and -3336 fail (kClientLimit, kAccessDenied); -3333 stays open
// (kUserUnknown); any other code stays open (kRegistrationFailed) after
// unregistering the user (command B). A code that is not a number stays open
// (kRegistrationFailed) and unregisters nothing.
LoginOutcome LogIn(ExchangeEngine& engine, std::string_view host, std::string_view port,
                   std::string_view workstation, std::string_view user, std::string_view password);

// At exit: unregisters (command B) when the registration had succeeded, then
// deletes the files fetched into the work folder (names beginning "@TALUM_").
// Returns the result of B, or 1 when nothing was sent.
int LogOut(ExchangeEngine& engine, bool registered, std::string_view user,
           std::string_view work_folder);

// Deletes the regular files of the folder whose names begin with "@TALUM_";
// returns how many were deleted.
int DeleteWorkFiles(std::string_view work_folder);

}  // namespace talum
