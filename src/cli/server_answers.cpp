#include "cli/server_answers.h"

#include <array>
#include <utility>

#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

// The codes of the server's README and the two the client makes itself.
constexpr std::array<std::pair<int, std::string_view>, 14> kMeanings{{
    {-1, "a parameter of the request is missing or unreadable"},
    {-2, "the server does not know the command"},
    {-3, "no such database"},
    {-4, "the search expression is malformed"},
    {-5, "a format failed"},
    {-6, "the server could not store the change; nothing was written"},
    {-7, "the search found more postings than the server handles in one request"},
    {-605, "the record is absent, deleted or locked"},
    {-608, "the record was changed since it was read; nothing was written"},
    {-1112, "the server's answer failed its checks"},
    {-2222, "the answer was not for this request"},
    {-3333, "unknown user or wrong password"},
    {-3336, "the workstation may not do this"},
    {-3338, "the user is blocked"},
}};

}  // namespace

std::string DescribeReturnCode(std::string_view code) {
  const std::string text(code);
  const int number = StrToIntDef(text, 0);
  for (const auto& [known, meaning] : kMeanings)
    if (known == number && std::to_string(known) == text) return text + ": " + std::string(meaning);
  return text;
}

std::string FormattedText(std::string_view served) {
  const AnswerList lines = SplitLines(DecodeLineBreaks(served));
  std::string text;
  for (size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i].text;
  return text;
}

}  // namespace talum
