/*
 * Turns server answers into readable text. One function looks a return code up in a fixed table of
 * known codes and their meanings, and returns the code alone when the table does not know it. The
 * other decodes the line breaks of a formatted text and joins its lines with line feeds.
 */
#include "cli/server_answers.h"

#include <array>
#include <utility>

#include "net/return_codes.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

// The codes of the wire, as the server's README explains them.
constexpr std::array<std::pair<int, std::string_view>, 16> kMeanings{{
    {kCodeBadParameter, "a parameter of the request is missing or unreadable"},
    {kCodeUnknownCommand, "the server does not know the command"},
    {kCodeNoDatabase, "no such database"},
    {kCodeBadExpression, "the search expression is malformed"},
    {kCodeFormatFailed, "a format failed"},
    {kCodeStorageFailure, "the server could not store the change; nothing was written"},
    {kCodeWorkBudgetSpent, "the request needed more work than one request may do"},
    {kCodeAnswerTooLarge, "the answer would be larger than the server sends for one request"},
    {kCodeServerBusy, "the server is busy with unfinished requests; try again later"},
    {kCodeRecordUnavailable, "the record is absent, deleted or locked"},
    {kCodeVersionConflict, "the record was changed since it was read; nothing was written"},
    {kCodeAnswerFailedChecks, "the server's answer failed its checks"},
    {kCodeAnswerNotOurs, "the answer was not for this request"},
    {kCodeUserUnknown, "unknown user or wrong password"},
    {kCodeAccessDenied, "the user or this workstation may not do this"},
    {kCodeClientLimit, "the server serves as many clients as it may"},
}};

}  // namespace

std::string DescribeReturnCode(std::string_view code) {
  const std::string text(code);
  // Text that is not a number becomes 0, and the exact-text check below still decides.
  const int number = StrToIntDef(text, 0);
  for (const auto& [known, meaning] : kMeanings)
    if (known == number && std::to_string(known) == text) return text + ": " + std::string(meaning);
  return text;
}

std::string FormattedText(std::string_view served) {
  const AnswerList lines = SplitLines(DecodeLineBreaks(served));
  std::string text;
  // Lines are joined with "\n" between them, so the result has no trailing line feed.
  for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i].text;
  return text;
}

}  // namespace talum
