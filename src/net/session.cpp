/*
 * Turns the answer to the registration exchange (command A) into what the connection dialog does
 * next, and at exit undoes the session. LogIn reads the first answer line as the return code,
 * collects the lines after it into the profile on 0, and unregisters for codes it does not
 * recognise. LogOut sends the unregistration only for a registered session, then DeleteWorkFiles
 * removes the fetched work files.
 */
#include "net/session.h"

#include <filesystem>
#include <system_error>

#include "net/commands.h"
#include "net/protocol.h"
#include "records/numbers.h"

namespace talum {
LoginOutcome LogIn(ExchangeEngine& engine, std::string_view host, std::string_view port,
                   std::string_view workstation, std::string_view user, std::string_view password) {
  LoginOutcome outcome;
  // An empty user name sends nothing and leaves the default outcome, step kIgnored.
  if (user.empty()) return outcome;
  AnswerList answer;
  // A failed exchange or an empty answer closes the dialog as failed, with no problem set.
  if (ConnectAndRegister(engine, host, port, workstation, answer, password, user) != kExchangeOk ||
      answer.empty()) {
    outcome.step = LoginStep::kFailed;
    return outcome;
  }
  // A first line that is not a number stays open but unregisters nothing.
  const auto code = ParseInt(answer[0].text);
  if (!code) {
    outcome.step = LoginStep::kStayOpen;
    outcome.problem = LoginProblem::kRegistrationFailed;
    return outcome;
  }
  outcome.return_code = *code;
  switch (*code) {
    case 0:
      outcome.step = LoginStep::kRegistered;
      // The lines after the code form the profile, each ended by CR LF: answers "0", "[Main]",
      // "X=1" give "[Main]\r\nX=1\r\n".
      for (size_t i = 1; i < answer.size(); ++i) {
        outcome.profile += answer[i].text;
        outcome.profile += "\r\n";
      }
      break;
    case kCodeClientLimit:
      outcome.step = LoginStep::kFailed;
      outcome.problem = LoginProblem::kClientLimit;
      break;
    case kCodeAccessDenied:
      outcome.step = LoginStep::kFailed;
      outcome.problem = LoginProblem::kAccessDenied;
      break;
    case kCodeUserUnknown:
      outcome.step = LoginStep::kStayOpen;
      outcome.problem = LoginProblem::kUserUnknown;
      outcome.clear_fields = true;
      break;
    // For any other code the user is unregistered; the result of that exchange is ignored and does
    // not change the outcome.
    default: {
      outcome.step = LoginStep::kStayOpen;
      outcome.problem = LoginProblem::kRegistrationFailed;
      outcome.clear_fields = true;
      AnswerList ignored;
      UnregisterClient(engine, user, ignored);
      break;
    }
  }
  return outcome;
}

int LogOut(ExchangeEngine& engine, bool registered, std::string_view user,
           std::string_view work_folder) {
  int result = kExchangeOk;
  if (registered) {
    AnswerList ignored;
    result = UnregisterClient(engine, user, ignored);
  }
  // The work files are deleted even when the unregistration failed; the result returned is still
  // that of B.
  if (!work_folder.empty()) DeleteWorkFiles(work_folder);
  return result;
}

int DeleteWorkFiles(std::string_view work_folder) {
  namespace fs = std::filesystem;
  // The error_code overloads turn failures into skips: a missing or unreadable folder ends the
  // loop at once and gives 0, and a file that cannot be removed is not counted.
  std::error_code error;
  int deleted = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(fs::path(work_folder), error)) {
    if (!entry.is_regular_file(error)) continue;
    // The prefix test is case-sensitive.
    if (!entry.path().filename().string().starts_with("@TALUM_")) continue;
    if (fs::remove(entry.path(), error)) ++deleted;
  }
  return deleted;
}

}  // namespace talum
