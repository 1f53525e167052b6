/*
 * Fetches references to records from the server and shapes them into lines. FetchReferences
 * formats all the MFNs asked for in one FormatRecords call and cleans each answered line with
 * ReferenceLine. ReferencesText joins the non-empty lines for the clipboard.
 */
#include "station/record_references.h"

#include "net/commands.h"
#include "net/protocol.h"
#include "net/return_codes.h"
#include "records/numbers.h"

namespace talum {

std::string ReferenceLine(std::string_view served) {
  std::string line;
  bool blank = false;
  for (const char c : served) {
    // Blank is set only after text has started, and a blank is written only before the next
    // visible byte, so "\x1F a  b \n" gives "a b".
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\x1E' || c == '\x1F') {
      blank = !line.empty();
      continue;
    }
    if (blank) line += ' ';
    blank = false;
    line += c;
  }
  return line;
}

int FetchReferences(ExchangeEngine& engine, std::string_view database, std::span<const int32_t> mfns,
                    std::string_view format, int& answer_code, std::vector<RecordReference>& references) {
  references.clear();
  answer_code = 0;
  // The request list starts with an entry "2", followed by one entry per MFN in the order given.
  AnswerList request{{"2", 0}};
  for (const int32_t mfn : mfns) request.push_back({std::to_string(mfn), 0});
  AnswerList answer;
  const int result = FormatRecords(engine, database, request, format, answer);
  if (result != kExchangeOk) return result;
  // An empty answer, or a first line that is not a number, gives kCodeAnswerNotOurs.
  answer_code = answer.empty() ? kCodeAnswerNotOurs : StrToIntDef(answer[0].text, kCodeAnswerNotOurs);
  if (answer_code < 0) return result;
  // Lines after the code are the references; each line's tag is taken as its MFN.
  for (size_t i = 1; i < answer.size(); ++i) references.push_back({answer[i].tag, ReferenceLine(answer[i].text)});
  return result;
}

std::string ReferencesText(const std::vector<RecordReference>& references) {
  std::string text;
  for (const RecordReference& reference : references) {
    if (reference.text.empty()) continue;
    if (!text.empty()) text += '\n';
    text += reference.text;
  }
  return text;
}

}  // namespace talum
