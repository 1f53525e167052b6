/*
 * Turns checked answer lines into the shapes callers use: "n#text" lines become tagged lines,
 * record read and write answers become record header lines and fields, and posting lines are cut
 * or split. All work in place on AnswerList. A line that does not parse usually replaces the
 * answer with the single kNotOurs line, and failures return kExchangeFailed. FullTextLine builds a
 * request line.
 */
#include "net/answer_reshape.h"

#include <cstdint>
#include <optional>

#include "net/protocol.h"
#include "records/numbers.h"
#include "records/record.h"

namespace talum {
namespace {

// The code text put in place of an answer whose lines do not parse.
const std::string kNotOurs = std::to_string(kCodeAnswerNotOurs);

// The sum of the '#'-ended numbers of a status text ("1#64" gives 65); empty when
// one of them is not a number.
std::optional<int32_t> StatusSum(std::string_view text) {
  int64_t sum = 0;
  while (!text.empty()) {
    const size_t hash = text.find('#');
    const auto number = ParseInt(text.substr(0, hash));
    if (!number) return std::nullopt;
    sum += *number;
    // Checked after each addition, so a running sum outside the int32 range fails even when later
    // numbers would bring it back.
    if (sum > INT32_MAX || sum < INT32_MIN) return std::nullopt;
    if (hash == std::string_view::npos) break;
    text.remove_prefix(hash + 1);
  }
  return static_cast<int32_t>(sum);
}

// A line n#text split at its first '#'; without '#' the whole line is n.
bool SplitNumbered(const std::string& line, int32_t& number, std::string& text) {
  const size_t hash = line.find('#');
  const auto parsed = ParseInt(std::string_view(line).substr(0, hash));
  if (!parsed) return false;
  number = *parsed;
  // Example: "5" gives 5 and empty text; "5#a#b" gives 5 and "a#b".
  text = hash == std::string::npos ? std::string() : line.substr(hash + 1);
  return true;
}

}  // namespace

int SplitTaggedLines(AnswerList& answer, size_t first, UntaggedLine untagged) {
  for (size_t i = first; i < answer.size(); ++i) {
    TaggedLine& line = answer[i];
    const size_t hash = line.text.find('#');
    if (hash != std::string::npos) {
      // A tag that is not a number becomes 0 rather than failing, unlike the untagged modes below.
      line.tag = StrToIntDef(std::string_view(line.text).substr(0, hash), 0);
      line.text.erase(0, hash + 1);
      continue;
    }
    const auto number = ParseInt(line.text);
    switch (untagged) {
      case UntaggedLine::kFail:
        // Lines already split before this one stay split.
        return kExchangeFailed;
      case UntaggedLine::kNumberTagOrFail:
        if (!number) return kExchangeFailed;
        [[fallthrough]];
      case UntaggedLine::kNumberTag:
        line.tag = number.value_or(0);
        line.text.clear();
        break;
      case UntaggedLine::kKeepTextNumberTag:
        // The text stays and also gives the tag when it is a number.
        line.tag = number.value_or(0);
        break;
    }
  }
  return kExchangeOk;
}

void ReshapeRegistration(AnswerList& answer) {
  // The second line is dropped only when the first line parses as 0.
  if (answer.size() > 1 && ParseInt(answer[0].text) == 0) answer.erase(answer.begin() + 1);
}

void ServerFileLines(std::string_view first_result, AnswerList& lines) {
  SplitLinesInto(first_result, lines, kOneLineCr, kOneLineLf);
}

void ReshapeReadRecord(AnswerList& answer, int requested_mfn, bool lock) {
  AnswerList record;
  bool status_read = false;
  if (answer.empty()) {
    record.push_back({kNotOurs, 0});
  } else if (ParseInt(answer[0].text) != 0 && answer.size() == 1) {
    record.push_back({answer[0].text, 0});
  } else {
    record.reserve(answer.size() + 1);
    record.push_back({answer[0].text, 0});
    for (size_t i = 1; i < answer.size(); ++i) {
      const std::string& line = answer[i].text;
      int32_t number = 0;
      std::string text;
      // An unparseable line ends the record with kNotOurs after the lines kept so far.
      if (!SplitNumbered(line, number, text)) {
        record.push_back({kNotOurs, 0});
        break;
      }
      if (i == 1) {
        // MFN#status#status...: the status is their sum; a trailing '#' ends the last one.
        std::string_view statuses(text);
        // Example: "12#1#64#" gives number 12 and text "1#64#". Without the trailing '#' that is
        // "1#64", whose sum 65 is stored tagged 12.
        if (statuses.ends_with('#')) statuses.remove_suffix(1);
        const auto sum = statuses.empty() ? std::optional<int32_t>(0) : StatusSum(statuses);
        if (!sum) {
          record.push_back({kNotOurs, 0});
          break;
        }
        record.push_back({std::to_string(*sum), number});
        status_read = true;
      } else {
        record.push_back({std::move(text), number});
      }
    }
  }

  // Every branch above pushes at least one line, so record[0] exists.
  if (record[0].text == "-605") record.push_back({"-605", requested_mfn});
  // Without a lock, a successful read clears the kStatusUnlockedRead bit. record[1] exists because
  // status_read is set only after it was pushed.
  if (!lock && status_read && ParseInt(record[0].text) == 0) {
    const auto status = ParseInt(record[1].text);
    if (status && (*status & kStatusUnlockedRead) != 0) {
      record[1].text = std::to_string(*status & ~kStatusUnlockedRead);
    }
  }
  answer = std::move(record);
}

int ReshapeWriteRecord(AnswerList& answer, AnswerList& record) {
  if (answer.size() <= 1) return kExchangeOk;
  const std::string& line = answer[1].text;
  const size_t hash = line.find('#');
  if (hash == std::string::npos) {
    // A bare code is copied into the record's first line. The answer becomes that code, or
    // kNotOurs when it is not a number.
    if (!record.empty()) record[0].text = line;
    const auto code = ParseInt(line);
    answer.assign({{code ? std::to_string(*code) : kNotOurs, 0}});
    return kExchangeOk;
  }
  const auto mfn = ParseInt(std::string_view(line).substr(0, hash));
  if (!mfn) {
    answer.assign({{kNotOurs, 0}});
    return kExchangeFailed;
  }
  std::string status = line.substr(hash + 1);
  if (record.size() < kRecordHeaderLines) record.resize(kRecordHeaderLines);

  if (answer.size() == 2) {
    record[0] = {"0", 0};
    record[1] = {std::move(status), *mfn};
    record[2].text = std::to_string(int64_t{StrToIntDef(record[2].text, 1)} + 1);
    return kExchangeOk;
  }

  // A version conflict clears the fields, and the answer shrinks to the conflict code.
  if (*mfn == kCodeVersionConflict) {
    RecClearFields(record);
    record[0].text = std::to_string(kCodeVersionConflict);
    record[1].text = std::move(status);
    answer.assign({{std::to_string(kCodeVersionConflict), 0}});
    return kExchangeOk;
  }

  AnswerList rebuilt{{"0", 0}, {std::move(status), *mfn}, {"0", 0}};
  for (TaggedLine& returned : SplitLines(DecodeLineBreaks(answer[2].text))) {
    const size_t at = returned.text.find('#');
    if (at == std::string::npos) continue;
    const auto tag = ParseInt(std::string_view(returned.text).substr(0, at));
    if (!tag) continue;
    returned.text.erase(0, at + 1);
    if (*tag == 0) {
      rebuilt[2].text = std::move(returned.text);
    } else {
      rebuilt.push_back({std::move(returned.text), *tag});
    }
  }
  record = std::move(rebuilt);
  return kExchangeOk;
}

std::string WireLineOfStoredRecord(std::string_view entry) {
  if (entry.empty()) return {};
  AnswerList record;
  StoredLineToRec(entry, record);
  return RecToWireLine(record);
}

int ReshapeWriteRecords(AnswerList& answer, AnswerList& records) {
  if (answer.size() <= 1) return kExchangeOk;
  size_t line_index = 1;
  // line_index walks the answer lines from 1, one for each entry that was sent.
  for (TaggedLine& entry : records) {
    // Only entries that were sent have an answer line.
    if (WireLineOfStoredRecord(entry.text).empty()) continue;
    // When answer lines run out, the remaining entries stay unchanged.
    if (line_index >= answer.size()) break;
    const std::string& line = answer[line_index++].text;
    AnswerList record;
    StoredLineToRec(entry.text, record);
    const size_t hash = line.find('#');
    if (hash == std::string::npos) {
      record[0].text = line;
    } else {
      const auto mfn = ParseInt(std::string_view(line).substr(0, hash));
      const auto status = ParseInt(std::string_view(line).substr(hash + 1));
      // One bad number fails the exchange, and entries rewritten before it keep their new text.
      if (!mfn || !status) {
        answer.assign({{kNotOurs, 0}});
        return kExchangeFailed;
      }
      record[1] = {std::to_string(*status), *mfn};
    }
    entry.text = RecToStoredLine(record);
  }
  return kExchangeOk;
}

void ReshapePostingsCut(AnswerList& answer) {
  for (size_t i = 1; i < answer.size(); ++i) {
    std::string& text = answer[i].text;
    const size_t hash = text.find('#');
    if (hash == std::string::npos) {
      text.assign(1, '0');  // (not = "0": GCC 12 warns falsely on it)
    } else {
      text.resize(hash);
    }
  }
}

int ReshapePostingsFormatted(AnswerList& postings, AnswerList& texts) {
  texts.clear();
  texts.reserve(postings.size());
  for (size_t i = 1; i < postings.size(); ++i) {
    std::string& line = postings[i].text;
    size_t end = std::string::npos;
    // Finds the fourth '#'. Example: "5#1#2#3#abc" gives the text {"abc", 5}, and the posting
    // becomes "5#1#2#3".
    for (int field = 0; field < 4; ++field) {
      end = line.find('#', end == std::string::npos ? 0 : end + 1);
      if (end == std::string::npos) {
        // A line with fewer than four '#' discards every text split so far.
        texts.clear();
        postings.assign({{kNotOurs, 0}});
        return kExchangeFailed;
      }
    }
    const int32_t mfn = StrToIntDef(std::string_view(line).substr(0, line.find('#')), 0);
    texts.push_back({line.substr(end + 1), mfn});
    line.resize(end);
  }
  return kExchangeOk;
}

int ReshapeSearch(AnswerList& answer) {
  // Lines from index 2 on are split. An untagged line must be a number, which becomes its tag.
  return SplitTaggedLines(answer, 2, UntaggedLine::kNumberTagOrFail);
}

std::string FullTextLine(std::string_view query, const FullTextSettings& settings) {
  const char sep = kOneLineCr;
  std::string line(query);
  line += sep;
  line += sep;
  line += settings.morphology ? '1' : '0';
  line += sep;
  line += settings.prefix;
  line += sep;
  // The separate fields are query, an empty field, morphology, prefix and number. A number that is
  // not numeric is sent as -1.
  line += std::to_string(ParseInt(settings.number).value_or(-1));
  line += sep;
  line += settings.extra;
  line += sep;
  // A maximum outside 1 to 32000 is sent as 100; for example, 50000 becomes "100".
  line += std::to_string(settings.maximum >= 1 && settings.maximum <= 32000 ? settings.maximum : 100);
  return line;
}

}  // namespace talum
