// Answer validation and every reshaping of the command functions, on any bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "format/format_loader.h"
#include "net/answer_check.h"
#include "net/answer_reshape.h"
#include "records/menu.h"
#include "records/record.h"

namespace {

void ReshapeAll(const talum::AnswerList& lines, bool flag) {
  using namespace talum;
  AnswerList copy = lines;
  ReshapeReadRecord(copy, 8, flag);

  AnswerList record;
  RecNew(record);
  RecInsertField(record, 200, 0, "x");
  copy = lines;
  ReshapeWriteRecord(copy, record);

  // The middle entry is empty, so the record writer is also handed a blank record between two
  // filled ones.
  AnswerList records{{"0\x1F\x1E" "0#0\x1F\x1E" "0#1", 0}, {"", 0}, {"0\x1F\x1E" "3#0\x1F\x1E" "0#1", 0}};
  copy = lines;
  ReshapeWriteRecords(copy, records);

  // Each of the four untagged-line policies is tried on the same input.
  for (UntaggedLine policy : {UntaggedLine::kFail, UntaggedLine::kNumberTag,
                              UntaggedLine::kNumberTagOrFail, UntaggedLine::kKeepTextNumberTag}) {
    copy = lines;
    SplitTaggedLines(copy, 1, policy);
  }
  copy = lines;
  ReshapeSearch(copy);
  copy = lines;
  ReshapePostingsCut(copy);
  AnswerList texts;
  copy = lines;
  ReshapePostingsFormatted(copy, texts);
  copy = lines;
  ReshapeRegistration(copy);
  // Guarded because it reads the first line, which an empty list lacks.
  if (!lines.empty()) ServerFileLines(lines[0].text, copy);
  ReadMenu(copy, flag);
  StripFormatComments(copy);
  JoinLines(copy);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  // Bit 0 feeds the reshapers' flag and bit 1 the gateway setting of the check. The rest of the
  // bytes are the answer.
  const bool flag = (data[0] & 1) != 0;
  const bool gateway = (data[0] & 2) != 0;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);

  const talum::CheckedAnswer checked = talum::CheckAnswer(bytes, {"7", "3", gateway});
  if (checked.verdict == talum::AnswerVerdict::kAccepted) {
    // Starts with two lines, so SplitLinesInto is driven on a list that is not empty.
    talum::AnswerList lines{{"reused", 1}, {"strings", 2}};
    talum::SplitLinesInto(checked.results, lines);
    ReshapeAll(lines, flag);
  } else if (!checked.results.empty()) {
    __builtin_trap();  // a rejected answer gives no result lines
  }
  // The raw bytes are reshaped whatever the verdict, so the reshapers also see text the check
  // would reject.
  ReshapeAll(talum::SplitLines(bytes), flag);
  return 0;
}
